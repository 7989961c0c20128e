#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

// A run of the set-up programs on the scripted suite, handed control with a block of kwstart's
// start values and the action code of the menu. kwhub and kwdesk are probes, so a test sees
// where control went and with what. One per run: a table of cases makes one for each.
namespace kestrel::testing {

class SetupRun {
public:
    SetupRun();

    // Hands control to program with the block and runs until a probe ends the run; the exit
    // status. A script that runs dry fails the test.
    int Run(const std::string& program, const std::string& keys);
    // Runs until the keys run out, the screen left as it stood at the next key wait.
    void RunDry(const std::string& program, const std::string& keys);

    // The program control went to last, and the block it was handed.
    std::string HandedTo() const;
    const SharedState& Handed() const { return harness.Probed(HandedTo()); }
    // The five colours of a block, in the order of the set-up record.
    static std::vector<int> Colours(const SharedState& state);

    // Row of the screen as it stood at the n-th key wait (from 0), or `back` waits before the
    // last one.
    std::string RowAtWait(std::size_t n, int row) const;
    std::string RowAtEnd(std::size_t back, int row) const;
    std::string Row(int row) const { return harness.Row(row); }
    int Bells() const { return harness.suite->Screen().BellCount(); }

    std::string SetupFile() const { return files.Read("KWOWNER.DAT"); }
    std::string SetupField(FieldSpan span) const { return FieldText(SetupFile(), span); }

    SuiteHarness harness;
    LogbookFixture files;
    SharedState block;

private:
    void HandOverTo(const std::string& program);
};

}  // namespace kestrel::testing
