/*
 * Rations keyboard polls within a long loop and remembers an Esc once seen.
 */
#include "shared/esc_watch.hpp"

#include "platform/clock.hpp"
#include "shared/screen.hpp"

namespace kestrel {

bool EscWatch::Pressed() {
    if (pressed_) return true;
    const auto now = ctx_.platform.clock.Monotonic();
    // The polled_ flag lets the first look through whatever the clock reads.
    if (polled_ && now - lastPoll_ < kKeyPollInterval) return false;
    polled_ = true;
    lastPoll_ = now;
    while (!pressed_ && PollKey(ctx_))
        pressed_ = ctx_.keyIn == ctx_.st.escKey;
    return pressed_;
}

}  // namespace kestrel
