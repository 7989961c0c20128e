#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

// The sort programs on the scripted suite, handed control with a block of kwstart's start
// values. The programs they hand control to are probes (by default kwhub, kwdesk, kwlist and
// kwstart), so a test sees where a run went and with what; a test probes more programs where
// it wants the run to stop earlier, or fewer where it follows the run further.
namespace kestrel::testing {

class RankTest : public ::testing::Test {
protected:
    explicit RankTest(std::vector<std::string> probes = {"kwhub", "kwdesk", "kwlist", "kwstart"});

    // Hands control to program with the block, the keys pressed as it waits, and runs until a
    // probe ends the run; the exit status. Keys left over fail the test.
    int Run(const std::string& program, const std::string& keys = "");

    // The last program started, and the block it was handed (a probe).
    std::string HandedTo() const;
    const SharedState& Handed() const { return harness.Probed(HandedTo()); }
    // The programs started by the last run after the caller, in order.
    std::vector<std::string> Chain() const;

    // The screen rows as they stood at every key wait of the last run.
    std::vector<std::string> WaitScreens() const;
    // Row r of a screen recorded at a key wait.
    static std::string RowOf(const std::string& screen, int row);

    // A logbook of the default record and the contacts, balanced index, and a list that knows
    // of every record; the block's contact count says the same.
    void WriteLogbook(const std::vector<Contact>& contacts);
    // Every file of the logbook folder, every byte.
    std::vector<std::pair<std::string, std::string>> Snapshot() const;

    SuiteHarness harness;
    LogbookFixture files;
    SharedState block;

private:
    std::size_t firstWait_ = 0;
    std::size_t firstStarted_ = 0;
};

}  // namespace kestrel::testing
