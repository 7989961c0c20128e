#include "platform/ncurses_terminal.hpp"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>

#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace kestrel {

namespace {

constexpr int kCtrlEndCode = KEY_MAX + 1;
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

// PC colour order is black, blue, green, cyan, red, magenta, brown, white.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void DefineCtrlEnd() {
    for (const char* sequence : {"\033[1;5F", "\033[4;5~", "\033[8^", "\033[1;5~"}) {
        define_key(sequence, kCtrlEndCode);
    }
    char name[] = "kEND5";
    const char* fromTerminfo = tigetstr(name);
    if (fromTerminfo != nullptr && fromTerminfo != reinterpret_cast<char*>(-1)) {
        define_key(fromTerminfo, kCtrlEndCode);
    }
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

std::optional<std::string> KeyStringFromCurses(bool isFunctionKey, unsigned code) {
    if (isFunctionKey) {
        switch (code) {
            case KEY_UP:
            case KEY_SR:
                return keys::kUp;
            case KEY_DOWN:
            case KEY_SF:
                return keys::kDown;
            case KEY_LEFT:
                return keys::kLeft;
            case KEY_RIGHT:
                return keys::kRight;
            case KEY_HOME:
            case KEY_A1:
                return keys::kHome;
            case KEY_END:
            case KEY_C1:
            case KEY_SELECT:
                return keys::kEnd;
            case KEY_IC:
                return keys::kInsert;
            case KEY_DC:
                return keys::kDelete;
            case KEY_PPAGE:
                return keys::Extended('I');
            case KEY_NPAGE:
                return keys::Extended('Q');
            case KEY_BACKSPACE:
                return keys::kBackspace;
            case KEY_ENTER:
                return keys::kEnter;
            case kCtrlEndCode:
                return keys::kCtrlEnd;
            default:
                if (code >= static_cast<unsigned>(KEY_F(1)) &&
                    code <= static_cast<unsigned>(KEY_F(10))) {
                    return keys::Extended(static_cast<char>(59 + code - KEY_F(1)));
                }
                return std::nullopt;
        }
    }
    if (code == '\n' || code == '\r') return keys::kEnter;
    if (code == 127 || code == 8) return keys::kBackspace;
    if (code < 128) return std::string(1, static_cast<char>(code));
    int byte = UnicodeToCp437(static_cast<char32_t>(code));
    if (byte < 0) return std::nullopt;
    return std::string(1, static_cast<char>(byte));
}

NcursesTerminal::NcursesTerminal() {
    std::setlocale(LC_ALL, "");
    unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    set_escdelay(25);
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
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    if (has_colors()) start_color();
    DefineCtrlEnd();
}

NcursesTerminal::~NcursesTerminal() {
    if (cursesActive) {
        endwin();
        cursesActive = 0;
    }
}

int NcursesTerminal::Attributes(int fg, int bg) {
    if (!has_colors()) return bg != 0 ? A_REVERSE : A_NORMAL;
    bool wide = COLORS >= 16;
    short cursesFg = static_cast<short>(kCursesColour[fg & 7] + (wide && fg >= 8 ? 8 : 0));
    short cursesBg = static_cast<short>(kCursesColour[bg & 7] + (wide && bg >= 8 ? 8 : 0));
    int key = cursesFg * 256 + cursesBg;
    auto it = pairs_.find(key);
    if (it == pairs_.end()) {
        int pair = static_cast<int>(pairs_.size()) + 1;
        if (pair >= COLOR_PAIRS || init_pair(static_cast<short>(pair), cursesFg, cursesBg) == ERR) {
            pair = 0;
        }
        it = pairs_.emplace(key, pair).first;
    }
    return COLOR_PAIR(it->second) | (!wide && fg >= 8 ? A_BOLD : 0);
}

void NcursesTerminal::Draw(const TextScreen& screen) {
    if (LINES < kScreenRows || COLS < kScreenColumns) {
        erase();
        mvaddstr(0, 0, "Kestrel needs 80x25: please make the window larger.");
        refresh();
        return;
    }
    if (redrawAll_) {
        int border = Attributes(screen.Border(), screen.Border());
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

std::optional<std::string> NcursesTerminal::ReadKey(bool wait) {
    timeout(wait ? -1 : 0);
    int failedWaits = 0;
    for (;;) {
        wint_t code = 0;
        int status = get_wch(&code);
        if (status == ERR) {
            if (!wait) return std::nullopt;
            // A blocking read fails only on a signal; a terminal that keeps failing has gone.
            if (++failedWaits > 100) throw std::runtime_error("the terminal has gone away");
            continue;
        }
        if (status == KEY_CODE_YES && code == KEY_RESIZE) {
            redrawAll_ = true;
            clear();
            if (shown_ != nullptr) Draw(*shown_);
            continue;
        }
        if (auto key = KeyStringFromCurses(status == KEY_CODE_YES, static_cast<unsigned>(code))) {
            return key;
        }
        if (!wait) return std::nullopt;
    }
}

std::string NcursesTerminal::WaitKey() {
    return *ReadKey(true);
}

// Long loops poll between records; their progress output is drawn a few times a second.
std::optional<std::string> NcursesTerminal::PollKey() {
    if (shown_ != nullptr && shown_->Revision() != shownRevision_ &&
        std::chrono::steady_clock::now() - lastDraw_ > std::chrono::milliseconds(40)) {
        Show(*shown_);
    }
    return ReadKey(false);
}

}  // namespace kestrel
