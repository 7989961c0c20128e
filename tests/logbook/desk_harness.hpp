#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_size_limit.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

// kwdesk on the scripted suite, handed control with a block of kwstart's start values. The
// programs it hands control to are probes, so a test sees where it went and with what.
namespace kestrel::testing {

// A block as kwstart fills it on a cold start.
SharedState SharedStateWithStartValues();

class DeskTest : public ::testing::Test {
protected:
    DeskTest();

    // A logbook of the default record and the contacts, balanced index and a list whose count
    // is the file's and which holds the given reusable numbers; the owner is set up.
    void WriteLogbook(const std::vector<Contact>& contacts,
                      const std::vector<double>& reusable = {});

    // Hands control to kwdesk with the block and runs until a probe ends the run; the exit
    // status. A script that runs dry fails the test.
    int Run(const std::string& keys);
    // As Run, back from help with record shown.
    int RunShowing(double record, const std::string& keys);

    // The program kwdesk handed control to, and the block it handed.
    std::string HandedTo() const;
    const SharedState& Handed() const { return harness.Probed(HandedTo()); }

    // Row of the screen as it stood at the n-th key wait of the last run (from 0); the screen
    // now.
    std::string RowAtWait(std::size_t n, int row) const;
    // Row at the key wait `back` waits before the last one.
    std::string RowAtEnd(std::size_t back, int row) const;
    std::string Row(int row) const { return harness.Row(row); }

    // The files of the logbook, every byte.
    std::vector<std::string> Snapshot() const;

    SuiteHarness harness;
    LogbookFixture files;
    SharedState block;

private:
    std::size_t firstWait_ = 0;
};

}  // namespace kestrel::testing
