/*
 * Blocks the signals on construction and puts back the mask found then, so an inner hold's end
 * leaves them blocked.
 */
#include "platform/signal_hold.hpp"

#include <initializer_list>

namespace kestrel {

SignalHold::SignalHold() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::~SignalHold() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace kestrel
