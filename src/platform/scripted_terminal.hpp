#pragma once

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.hpp"

namespace kestrel {

// The terminal of tests: keys come from a script. A script is text in which every character is
// one key and braces name the others: {Esc} {Enter} {Bksp} {Up} {Down} {Left} {Right} {Home}
// {End} {CtrlEnd} {Ins} {Del} {Tab} and {#n} for the character of code n; {{ is a brace.
// WaitKey takes the next key; PollKey sees only keys queued as typed ahead.
class ScriptedTerminal : public Terminal {
public:
    struct ScriptRanDry : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    void Press(std::string_view script);      // keys the program waits for
    void TypeAhead(std::string_view script);  // keys already waiting when the program polls
    // action runs when the program takes key number `key` of the script (from 1), before the
    // program has it: a test makes the machine fail at the moment it chooses.
    void WhenTaking(std::size_t key, std::function<void()> action);

    void Show(const TextScreen& screen) override;
    std::string WaitKey() override;
    std::optional<std::string> PollKey() override;

    bool Empty() const { return keys_.empty(); }
    // How often the program has polled for a key.
    std::size_t Polls() const { return polls_; }
    // The screen rows (25 lines of 80 bytes) as the program last had them shown.
    const std::string& LastShown() const { return lastScreen_; }
    // The screen rows as they stood at each key wait, in order.
    const std::vector<std::string>& ScreensAtWaits() const { return waitScreens_; }

private:
    struct Queued {
        std::string key;
        bool typedAhead;
    };
    void Queue(std::string_view script, bool typedAhead);
    std::string Take();

    std::deque<Queued> keys_;
    std::size_t taken_ = 0;
    std::size_t polls_ = 0;
    std::map<std::size_t, std::function<void()>> actions_;
    std::string lastScreen_;
    std::vector<std::string> waitScreens_;
};

}  // namespace kestrel
