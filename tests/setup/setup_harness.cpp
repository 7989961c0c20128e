/*
 * Each run puts its keys on the script, registers a "caller" that loads the test's block into the
 * suite and hands over to the program under test, and starts there. The queries then read what the
 * suite and the key script recorded: programs started and screens at key waits.
 */
#include "setup_harness.hpp"

#include "engine/start_values.hpp"

namespace kestrel::testing {

SetupRun::SetupRun() : files(harness.folder.Path()) {
    harness.Probe("kwhub");
    harness.Probe("kwdesk");
    SetStartValues(block);
    block.actionCode = action_code::kFromMenu;
}

void SetupRun::HandOverTo(const std::string& program) {
    SharedState sent = block;
    // The lambda holds a copy of the block, so a later change to it reaches a program only through
    // the next hand-over.
    harness.suite->Register("caller", [sent, program](Context& ctx) {
        ctx.st = sent;
        return HandOver(ctx.st, program);
    });
}

int SetupRun::Run(const std::string& program, const std::string& keys) {
    harness.keys.Press(keys);
    HandOverTo(program);
    int status = harness.Run("caller");
    EXPECT_TRUE(harness.keys.Empty()) << "keys left over";
    return status;
}

void SetupRun::RunDry(const std::string& program, const std::string& keys) {
    harness.keys.Press(keys);
    HandOverTo(program);
    EXPECT_THROW(harness.Run("caller"), ScriptedTerminal::ScriptRanDry);
}

std::string SetupRun::HandedTo() const {
    const std::vector<std::string>& started = harness.suite->Started();
    return started.empty() ? "" : started.back();
}

std::vector<int> SetupRun::Colours(const SharedState& state) {
    return {state.highlightFg, state.highlightBg, state.normalFg, state.normalBg, state.border};
}

std::string SetupRun::RowAtWait(std::size_t n, int row) const {
    const std::string& screen = harness.keys.ScreensAtWaits().at(n);
    // Each row takes 81 characters, its 80 columns and one separator, so row 3 starts at 162.
    return screen.substr(static_cast<std::size_t>(row - 1) * 81, 80);
}

std::string SetupRun::RowAtEnd(std::size_t back, int row) const {
    // With five waits, back 1 reads index 3.
    return RowAtWait(harness.keys.ScreensAtWaits().size() - 1 - back, row);
}

}  // namespace kestrel::testing
