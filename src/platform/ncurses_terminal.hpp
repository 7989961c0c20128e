#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/terminal.hpp"

namespace kestrel {

// The real terminal, through ncurses. Shows the screen model in the PC colours and glyphs,
// the cursor at the edit position, and turns the keys into the suite's key strings. The
// terminal is restored when the object goes and when a signal ends the process.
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
    std::string WaitKey() override;
    std::optional<std::string> PollKey() override;

private:
    std::optional<std::string> ReadKey(bool wait);
    void Draw(const TextScreen& screen);
    int Attributes(int fg, int bg);

    const TextScreen* shown_ = nullptr;
    std::uint64_t shownRevision_ = 0;
    int shownBells_ = 0;
    int shownBorder_ = -1;
    bool redrawAll_ = true;
    bool unicode_ = true;
    std::map<int, int> pairs_;
    std::chrono::steady_clock::time_point lastDraw_{};
};

// The key string of a key that ncurses reported (a function-key code when isFunctionKey), or
// nothing for keys the suite does not use.
std::optional<std::string> KeyStringFromCurses(bool isFunctionKey, unsigned code);

}  // namespace kestrel
