#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "platform/text_screen.hpp"
#include "shared/context.hpp"
#include "shared/shared_state.hpp"

namespace kestrel {

// A program module: runs one program of the suite in the context the runner made for it and
// gives how it ends, which the runner acts on.
using ProgramMain = std::function<Transfer(Context& ctx)>;

// Runs the suite in one process: one program module at a time, the shared state block and the
// screen kept from one to the next, each program with a context of its own.
class Suite : public ProgramCatalog {
public:
    explicit Suite(Platform platform) : platform_(platform) {}

    void Register(const std::string& name, ProgramMain main);
    bool CanStart(std::string_view name) const override;

    // Starts first with an empty block and runs until the run ends; gives the exit status.
    // A program that cannot be found, a logbook in use by another run or a file the system
    // refuses ends the run with its message, whole, on line 25 and the lines above it.
    int Run(std::string_view first);

    SharedState& State() { return state_; }
    TextScreen& Screen() { return screen_; }
    Platform& Machine() { return platform_; }
    // What a program module is given, for tests that call routines directly.
    ProgramStart Start() { return {state_, screen_, platform_, this}; }
    // The programs started so far, in order.
    const std::vector<std::string>& Started() const { return started_; }

private:
    // Runs a program module in a context of its own and closes its files when it ends; the
    // transfer it ended with.
    Transfer RunProgram(const ProgramMain& main);
    // Shows message on line 25 (and the lines above when it needs them) and waits for a key.
    void Tell(const std::string& message);
    // Tells message with "Press a key." and gives the exit status the run ends with.
    int Stop(const std::string& message, int exitStatus);

    Platform platform_;
    std::map<std::string, ProgramMain> programs_;
    SharedState state_;
    TextScreen screen_;
    std::vector<std::string> started_;
};

// A program name without its drive prefix, in lower case: the name it is registered under.
std::string ProgramName(std::string_view name);

}  // namespace kestrel
