#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/key_decoder.hpp"
#include "platform/terminal.hpp"
#include "platform/terminal_colours.hpp"

namespace kestrel {

// The real terminal, through ncurses. Shows the screen model in the PC colours and glyphs,
// the cursor at the edit position, and turns the bytes of the keyboard into the suite's key
// strings itself, so the keys do not depend on the terminal description. While the window is
// below 80x25 only a notice is shown and typed keys are dropped. The terminal is restored when
// the object goes and when a signal ends the process.
class NcursesTerminal : public Terminal {
public:
    struct TooSmall : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    NcursesTerminal();  // throws TooSmall on a terminal below 80x25
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    void Show(const TextScreen& screen) override;
    void ShowProgress(const TextScreen& screen) override;
    std::string WaitKey() override;
    std::optional<std::string> PollKey() override;
    std::optional<std::string> WaitKeyFor(std::chrono::milliseconds length) override;

private:
    // The next key, waiting for it until then: for ever at time_point::max(), not at all at
    // now; nothing when none came in time.
    std::optional<std::string> ReadKey(std::chrono::steady_clock::time_point until);
    void Draw(const TextScreen& screen);
    // Every cell, and the area outside the 80x25 screen when it is to be painted again.
    void DrawCells(const TextScreen& screen);
    // The attributes and colour pair of a cell of PC colours fg on bg.
    int Attributes(int fg, int bg);
    int ColourPair(int fg, int bg);

    const bool unicode_;
    KeyDecoder decoder_;
    std::deque<std::string> keys_;  // decoded, not yet taken
    std::chrono::steady_clock::time_point heldUntil_{};
    const TextScreen* shown_ = nullptr;
    std::uint64_t shownRevision_ = 0;
    int shownBells_ = 0;
    int shownBorder_ = -1;
    bool redrawAll_ = true;
    ColourDepth depth_ = ColourDepth::None;
    std::map<int, int> pairs_;  // terminal colours fg * 256 + bg -> colour pair
    bool pairsRanOut_ = false;  // a cell of the last drawing found no colour pair of its own
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace kestrel
