#include "platform/ncurses_terminal.hpp"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstring>
#include <string_view>

#include "platform/cp437.hpp"

namespace kestrel {

namespace {

// How long the rest of an escape sequence may take to arrive: short after an Esc, which the
// operator expects to answer at once; longer once a sequence has surely begun.
constexpr auto kEscDelay = std::chrono::milliseconds(25);
constexpr auto kSequenceDelay = std::chrono::milliseconds(100);

// Progress output is drawn no more often than this: as often as the eye can follow.
constexpr auto kProgressInterval = std::chrono::milliseconds(40);

constexpr std::string_view kTooSmallNotice =
    "Kestrel needs 80x25: please make the window larger (keys are ignored until then).";

volatile std::sig_atomic_t cursesActive = 0;

// What a signal handler restores, prepared while curses starts: the terminal's modes as the
// shell had them, and the terminal's own sequences that leave the full-screen mode.
termios shellModes{};
char leaveSequence[256];
std::size_t leaveLength = 0;

void PrepareRestore() {
    reset_shell_mode();
    tcgetattr(STDOUT_FILENO, &shellModes);
    reset_prog_mode();
    leaveLength = 0;
    for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
        std::string name(capability);
        const char* sequence = tigetstr(name.data());
        if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
        for (const char* c = sequence; *c != '\0' && leaveLength < sizeof leaveSequence; ++c) {
            if (c[0] == '$' && c[1] == '<' && std::strchr(c, '>') != nullptr) {
                c = std::strchr(c, '>');  // a padding delay, not text for the terminal
                continue;
            }
            leaveSequence[leaveLength++] = *c;
        }
    }
}

// Runs in a signal handler, so it does only what is safe there: it writes the prepared
// sequences, sets the prepared modes and raises the signal again with its default action.
void RestoreAndReraise(int signal) {
    if (cursesActive) {
        cursesActive = 0;
        [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, leaveSequence, leaveLength);
        tcsetattr(STDOUT_FILENO, TCSANOW, &shellModes);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallSignalHandlers() {
    PrepareRestore();
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) {
        std::signal(signal, RestoreAndReraise);
    }
}

// The colour numbers of LookOf are the ANSI ones, which curses uses as they stand.
static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
              COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7);

// A cell's attributes carry its colour pair in eight bits.
constexpr int kMostPairs = 256;

// What the terminal shows of colour, once curses has started its colours.
ColourDepth DepthOfTerminal() {
    if (!has_colors() || start_color() == ERR || COLORS < 8 || COLOR_PAIRS < 2) {
        return ColourDepth::None;
    }
    return COLORS >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
}

bool LocaleIsUtf8() {
    std::setlocale(LC_ALL, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Both as ncurses last saw it and as the terminal is now: a key typed after the window shrank
// is dropped even before ncurses has heard of the change.
bool WindowLargeEnough() {
    if (LINES < kScreenRows || COLS < kScreenColumns) return false;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return true;
    return size.ws_row >= kScreenRows && size.ws_col >= kScreenColumns;
}

// The notice, broken into lines at blanks to fit whatever the window holds.
void ShowTooSmallNotice() {
    erase();
    std::string_view rest = kTooSmallNotice;
    for (int row = 0; row < LINES && !rest.empty(); ++row) {
        std::size_t length = rest.size();
        if (length > static_cast<std::size_t>(COLS)) {
            std::size_t blank = rest.rfind(' ', static_cast<std::size_t>(COLS));
            length = blank == std::string_view::npos ? COLS : blank;
        }
        mvaddnstr(row, 0, rest.data(), static_cast<int>(length));
        rest.remove_prefix(length);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
    }
    refresh();
}

chtype AsciiGlyph(std::uint8_t byte) {
    switch (byte) {
        case 24:
            return ACS_UARROW;
        case 25:
            return ACS_DARROW;
        case 26:
            return ACS_RARROW;
        case 27:
            return ACS_LARROW;
        case 176:
        case 177:
        case 178:
            return ACS_CKBOARD;
        case 219:
            return ACS_BLOCK;
        case 0:
            return ' ';
        default:
            return byte >= 32 && byte < 127 ? byte : '?';
    }
}

}  // namespace

NcursesTerminal::NcursesTerminal()
    : unicode_(LocaleIsUtf8()),
      decoder_(unicode_ ? KeyDecoder::Charset::Utf8 : KeyDecoder::Charset::Latin1) {
    if (initscr() == nullptr) throw TooSmall("Kestrel cannot use this terminal.");
    cursesActive = 1;
    InstallSignalHandlers();
    if (LINES < kScreenRows || COLS < kScreenColumns) {
        int terminalRows = LINES;
        int terminalColumns = COLS;
        endwin();
        cursesActive = 0;
        throw TooSmall(
            "Kestrel needs a terminal of at least 80 columns and 25 lines; this one is " +
            std::to_string(terminalColumns) + "x" + std::to_string(terminalRows) + ".");
    }
    // Keypad off: the bytes of every key reach the decoder as the terminal sent them.
    raw();
    noecho();
    nonl();
    meta(stdscr, TRUE);
    depth_ = DepthOfTerminal();
}

NcursesTerminal::~NcursesTerminal() {
    if (cursesActive) {
        endwin();
        cursesActive = 0;
    }
}

int NcursesTerminal::Attributes(int fg, int bg) {
    CellLook look = LookOf(fg, bg, depth_);
    int attributes = (look.bold ? A_BOLD : 0) | (look.reverse ? A_REVERSE : 0);
    if (depth_ == ColourDepth::None) return attributes;
    return COLOR_PAIR(ColourPair(look.fg, look.bg)) | attributes;
}

// Pairs are made as cells need them. When they run out (an eight-colour terminal has 64 pairs
// for its 64 combinations, one of them taken by the terminal's defaults), Draw starts afresh
// with the pairs of the screen at hand, which never needs them all.
int NcursesTerminal::ColourPair(int fg, int bg) {
    int key = fg * 256 + bg;
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return it->second;
    int pair = static_cast<int>(pairs_.size()) + 1;
    if (pair >= std::min(COLOR_PAIRS, kMostPairs) ||
        init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg)) ==
            ERR) {
        pairsRanOut_ = true;
        return 0;
    }
    pairs_.emplace(key, pair);
    return pair;
}

void NcursesTerminal::DrawCells(const TextScreen& screen) {
    pairsRanOut_ = false;
    if (redrawAll_) {
        // Blanks in the border colour, as black on it: without colour a light border then shows
        // in reverse video.
        int border = Attributes(0, screen.Border());
        for (int y = 0; y < LINES; ++y) {
            for (int x = 0; x < COLS; ++x) {
                if (y >= kScreenRows || x >= kScreenColumns) mvaddch(y, x, ' ' | border);
            }
        }
        redrawAll_ = false;
    }
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& cell = screen.At(row, column);
            int attributes = Attributes(cell.fg, cell.bg);
            if (unicode_) {
                wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
                cchar_t shown;
                setcchar(&shown, glyph, static_cast<attr_t>(attributes & ~A_COLOR),
                         static_cast<short>(PAIR_NUMBER(attributes)), nullptr);
                mvadd_wch(row - 1, column - 1, &shown);
            } else {
                mvaddch(row - 1, column - 1, AsciiGlyph(cell.ch) | attributes);
            }
        }
    }
}

void NcursesTerminal::Draw(const TextScreen& screen) {
    if (LINES < kScreenRows || COLS < kScreenColumns) return ShowTooSmallNotice();
    DrawCells(screen);
    if (pairsRanOut_) {
        pairs_.clear();
        redrawAll_ = true;
        DrawCells(screen);
    }
    move(screen.CursorRow() - 1, screen.CursorColumn() - 1);
    if (screen.BellCount() != shownBells_) beep();
    shownBells_ = screen.BellCount();
    refresh();
}

void NcursesTerminal::Show(const TextScreen& screen) {
    if (shown_ == &screen && shownRevision_ == screen.Revision() && !redrawAll_) return;
    if (screen.Border() != shownBorder_) redrawAll_ = true;
    shown_ = &screen;
    shownRevision_ = screen.Revision();
    shownBorder_ = screen.Border();
    lastDraw_ = std::chrono::steady_clock::now();
    Draw(screen);
}

std::optional<std::string> NcursesTerminal::ReadKey(std::chrono::steady_clock::time_point until) {
    using Clock = std::chrono::steady_clock;
    const bool wait = until == Clock::time_point::max();
    int failedWaits = 0;
    for (;;) {
        while (!keys_.empty()) {
            std::string key = std::move(keys_.front());
            keys_.pop_front();
            // Only the notice is on the screen: an operator typing blind must not act.
            if (WindowLargeEnough()) return key;
        }
        const bool holding = decoder_.Held() != KeyDecoder::Holding::Nothing;
        auto left = [](Clock::time_point end) {
            auto rest = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
            return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, rest.count()));
        };
        int delay = wait ? -1 : left(until);
        // What was begun is completed or given up on before the key is handed over, for a poll
        // too: an Esc already typed is the Esc key a moment later, not nothing, or a program
        // that looks for a waiting key once (the date-order selection after its sort) would
        // leave it to the next question.
        if (holding) delay = left(heldUntil_);
        timeout(delay);
        int code = getch();
        if (code == KEY_RESIZE) {
            redrawAll_ = true;
            clear();
            if (shown_ != nullptr) Draw(*shown_);
            continue;
        }
        if (code == ERR) {
            // Only a read that found nothing ends the wait for the rest of a sequence: bytes
            // that came in time but were read late (after a redraw) still belong to it.
            if (holding && Clock::now() >= heldUntil_) {
                for (std::string& key : decoder_.TimedOut())
                    keys_.push_back(std::move(key));
                continue;
            }
            if (!wait && Clock::now() >= until) return std::nullopt;
            // A blocking read fails only on a signal; a terminal that keeps failing has gone.
            if (!holding && ++failedWaits > 100) {
                throw std::runtime_error("the terminal has gone away");
            }
            continue;
        }
        if (code < 0 || code > 0xff) continue;
        const char byte = static_cast<char>(code);
        for (std::string& key : decoder_.Feed(std::string_view(&byte, 1))) {
            keys_.push_back(std::move(key));
        }
        heldUntil_ = Clock::now() +
                     (decoder_.Held() == KeyDecoder::Holding::Esc ? kEscDelay : kSequenceDelay);
    }
}

std::string NcursesTerminal::WaitKey() {
    return *ReadKey(std::chrono::steady_clock::time_point::max());
}

std::optional<std::string> NcursesTerminal::WaitKeyFor(std::chrono::milliseconds length) {
    return ReadKey(std::chrono::steady_clock::now() + length);
}

void NcursesTerminal::ShowProgress(const TextScreen& screen) {
    if (std::chrono::steady_clock::now() - lastDraw_ > kProgressInterval) Show(screen);
}

// Long loops poll between records; their progress output is drawn a few times a second.
std::optional<std::string> NcursesTerminal::PollKey() {
    if (shown_ != nullptr) ShowProgress(*shown_);
    return ReadKey(std::chrono::steady_clock::now());
}

}  // namespace kestrel
