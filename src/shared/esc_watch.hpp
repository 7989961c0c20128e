#pragma once

#include <chrono>

#include "shared/context.hpp"

namespace kestrel {

// How often a long loop looks at the keyboard: often enough that Esc stops it at once to the
// operator's eye, seldom enough that the looking costs nothing beside the loop's own work.
inline constexpr std::chrono::milliseconds kKeyPollInterval{5};

// Watches the keyboard for Esc while a long loop runs, by the program's clock: the first look
// polls at once, and later ones only when kKeyPollInterval has passed since the last poll. A
// poll takes the keys waiting up to an Esc; keys other than Esc are dropped, and those typed
// after the Esc are left for what comes next.
class EscWatch {
public:
    explicit EscWatch(Context& ctx) : ctx_(ctx) {}

    // Whether Esc has been pressed; once it has, every look after says so too.
    bool Pressed();

private:
    Context& ctx_;
    std::chrono::steady_clock::time_point lastPoll_{};
    bool polled_ = false;
    bool pressed_ = false;
};

}  // namespace kestrel
