#include "suite/suite.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "shared/data_files.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

using testing::SuiteHarness;

// The runner acts on how a program ends: a hand-over starts the named program under the program
// path with the block as it was left, a fresh start empties the block first, and the end of the
// run gives its exit status. Each time the program's files are closed and forced out first.
TEST(SuiteRun, TheRunnerActsOnTheTransferAProgramReturns) {
    struct Case {
        const char* what;
        Transfer (*end)(const SharedState& st);
        int status;
        bool nextRuns;
        bool blockKept;
    };
    const Case cases[] = {
        {"hand-over", [](const SharedState& st) { return HandOver(st, "next"); }, 0, true, true},
        {"fresh start", [](const SharedState&) { return StartAfresh("next"); }, 0, true, false},
        {"end of the run", [](const SharedState&) { return EndRun(42); }, 42, false, false},
    };
    for (const Case& c : cases) {
        SuiteHarness harness;
        testing::LogbookFixture(harness.folder.Path()).WriteContacts({{.call = "W8XYZ"}});
        SharedState left;
        harness.suite->Register("caller", [&c, &left](Context& ctx) {
            ctx.st.programPath = "B:";
            ctx.st.actionCode = 7;
            ctx.st.fileSelector = kContactFile;
            OpenDataFile(ctx);
            ReadRecord(ctx, kContactFile, 2);
            WriteRecord(ctx, kContactFile, 2);
            left = ctx.st;
            return c.end(ctx.st);
        });
        std::optional<SharedState> arrived;
        std::optional<std::uint64_t> unsynced;
        harness.suite->Register("next", [&arrived, &unsynced](Context& ctx) {
            arrived = ctx.st;
            unsynced = FileCounters().unsyncedWrites;
            return EndRun(0);
        });
        EXPECT_EQ(harness.Run("caller"), c.status) << c.what;
        if (!unsynced) unsynced = FileCounters().unsyncedWrites;
        EXPECT_EQ(unsynced, 0u) << c.what;
        ASSERT_EQ(arrived.has_value(), c.nextRuns) << c.what;
        if (arrived) {
            EXPECT_TRUE(*arrived == (c.blockKept ? left : SharedState{})) << c.what;
        }
    }
}

// A stop ends the run with its whole message on line 25 and, when it does not fit there, the
// lines above, broken at blanks; one key answers it.
TEST(SuiteStop, AMessageTooLongForLine25TakesTheLinesAboveAndIsShownWhole) {
    const std::string path = "/home/operator/" + std::string(70, 'x');
    struct Case {
        std::string message;
        std::vector<std::string> lines;  // down to line 25
    } cases[] = {
        {"Cannot start kwrank4: it is not part of Kestrel.",
         {"Cannot start kwrank4: it is not part of Kestrel.  Press a key."}},
        {"Kestrel stopped: cannot write HCONTACT.DAT: No space left on device. The contact "
         "W8XYZ is saved.",
         {"Kestrel stopped: cannot write HCONTACT.DAT: No space left on device. The",
          "contact W8XYZ is saved.  Press a key."}},
        // A word longer than a line is cut where the line ends.
        {"This logbook (" + path + ") is open in another Kestrel run; nothing was changed.",
         {"This logbook", "(" + path.substr(0, 78),
          path.substr(78) +
              ") is open in another Kestrel run; nothing was changed.  Press a key."}},
    };
    for (const Case& c : cases) {
        SuiteHarness harness;
        harness.suite->Register("stopping",
                                [&c](Context&) -> Transfer { throw RunStopped(c.message, 42); });
        harness.keys.Press("x");
        EXPECT_EQ(harness.Run("stopping"), 42);
        EXPECT_TRUE(harness.keys.Empty());
        const std::string& shown = harness.keys.ScreensAtWaits().back();
        int row = 26 - static_cast<int>(c.lines.size());
        EXPECT_EQ(shown.substr(static_cast<std::size_t>(row - 2) * 81, 80), std::string(80, ' '))
            << "the line above the message";
        for (const std::string& line : c.lines) {
            EXPECT_EQ(shown.substr(static_cast<std::size_t>(row - 1) * 81, 80),
                      line + std::string(80 - line.size(), ' '))
                << c.message;
            ++row;
        }
        EXPECT_EQ(harness.suite->Screen().BellCount(), 1);
    }
}

TEST(SuiteStop, AFileTheSystemRefusesStopsTheRunWithTheWholeError) {
    SuiteHarness harness;
    harness.suite->Register("writing", [](Context&) -> Transfer {
        throw FileError("/data/HCONTACT.DAT", "cannot write", ENOSPC);
    });
    harness.keys.Press("x");
    EXPECT_EQ(harness.Run("writing"), exit_status::kFileError);
    EXPECT_EQ(harness.Text(24, 1, 77),
              "Kestrel stopped: cannot write HCONTACT.DAT: No space left on device.  Press a");
    EXPECT_EQ(harness.Text(25, 1, 5), "key. ");
}

}  // namespace
}  // namespace kestrel
