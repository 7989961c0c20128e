/*
 * Show restarts the interval but not the count of calls, so Due can stay false for 31 calls past
 * it.
 */
#include "engine/draw_pace.hpp"

#include "platform/terminal.hpp"

namespace kestrel {

bool DrawPace::Due() {
    if (!everShown_) return true;
    if (--callsToLook_ > 0) return false;
    callsToLook_ = kCallsPerLook;
    return now_() - shown_ >= kInterval;
}

void DrawPace::Show() {
    ctx_.platform.terminal.Show(ctx_.screen);
    shown_ = now_();
    everShown_ = true;
}

}  // namespace kestrel
