#pragma once

#include <signal.h>

namespace kestrel {

// Holds back SIGTERM, SIGHUP, SIGINT and SIGQUIT while it lives, so that a save under way is
// completed before one of them ends the program. A signal that arrives meanwhile takes effect
// as the hold ends: its handler (the terminal's, which restores the terminal) runs then. Holds
// may nest; the outermost lets the signals through.
class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t previous_;
};

}  // namespace kestrel
