#pragma once

#include <chrono>
#include <functional>

#include "shared/context.hpp"

// The pace at which a long run shows its progress: the screen is shown again only when it has
// not been for a while, so that the eye can follow and drawing never takes much of the run.
namespace kestrel {

class DrawPace {
public:
    using Now = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kInterval{50};
    // Due looks at the clock only once in this many calls: a sort asks for every record, and a
    // look costs more than the record's own work, while this many records take microseconds.
    static constexpr int kCallsPerLook = 32;

    explicit DrawPace(Context& ctx, Now now = &std::chrono::steady_clock::now)
        : ctx_(ctx), now_(std::move(now)) {}

    // True when the screen has not been shown yet, or, at a call that looks at the clock, not
    // for kInterval.
    bool Due();
    // Shows the screen on the terminal now.
    void Show();

private:
    Context& ctx_;
    Now now_;
    std::chrono::steady_clock::time_point shown_{};
    bool everShown_ = false;
    int callsToLook_ = kCallsPerLook;
};

}  // namespace kestrel
