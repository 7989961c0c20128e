#include "suite/suite.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_error.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

using testing::SuiteHarness;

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
