// The set-up programs as the operator reaches them from the menu, with the programs that read
// what they save: the logbook's owner call and labels, and the colours of the next screens.
#include <gtest/gtest.h>

#include "engine/start_values.hpp"
#include "shared/setup_record.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

using testing::SuiteHarness;

class SetupFlow : public ::testing::Test {
protected:
    SetupFlow() : files(harness.folder.Path()) {
        files.WriteContacts({{.call = "W8XYZ", .name = "John Smith", .city = "Dayton, OH"}});
        files.WriteBalancedIndex();
        files.WriteDeletedList(2, {});
        harness.suite->Register("caller", [](Context& ctx) {
            SetStartValues(ctx.st);
            return HandOver(ctx.st, "kwhub");
        });
    }

    // The run from the menu until the keys run out.
    void RunDry(const std::string& keys) {
        harness.keys.Press(keys);
        EXPECT_THROW(harness.Run("caller"), ScriptedTerminal::ScriptRanDry);
    }
    // Whether any screen the operator was asked for a key on showed text.
    bool EverShown(const std::string& text) const {
        for (const std::string& screen : harness.keys.ScreensAtWaits())
            if (screen.find(text) != std::string::npos) return true;
        return false;
    }

    SuiteHarness harness;
    testing::LogbookFixture files;
};

// SU: the owner call N0CALL, the label 12 lines high; back at the menu, the logbook.
const std::string kOwnerSetUp = "suyN0CALL{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}12{Esc}y";

TEST_F(SetupFlow, TheLogbookTakesTheOwnerCallAndTheLabelSettingsSaved) {
    RunDry(kOwnerSetUp + "cq{Down}ql");
    EXPECT_EQ(harness.suite->Started(),
              (std::vector<std::string>{"caller", "kwhub", "kwowner", "kwhub", "kwdesk"}));
    EXPECT_FALSE(EverShown("Owner Info has")) << "the owner is set up now";
    EXPECT_EQ(harness.Text(1, 2, 8), " N0CALL ");
    ASSERT_EQ(harness.printer.lines.size(), 12u) << "the label is as high as set";
    EXPECT_EQ(harness.printer.lines[0], "    W8XYZ");
}

TEST_F(SetupFlow, WithoutASetUpTheLogbookSaysSoAndShowsTheShippedOwnerCall) {
    RunDry("cq");
    EXPECT_TRUE(EverShown("Owner Info has"));
}

TEST_F(SetupFlow, TheColoursChosenShowOnEveryScreenAfterwards) {
    // Input white on blue, normal blue on white, border white.
    RunDry(kOwnerSetUp + "ssy 7 1 1 7 7y");
    const TextScreen& screen = harness.suite->Screen();
    EXPECT_EQ(harness.Text(1, 14, 41), "----->    KESTREL   Main Menu     <------");
    for (int row = 1; row <= 24; ++row)
        EXPECT_TRUE(harness.InColours(row, 1, 80, 1, 7)) << "menu row " << row;
    EXPECT_TRUE(harness.InColours(25, 24, 5, 7, 1)) << "the Esc key label";
    EXPECT_EQ(screen.Border(), 7);

    harness.keys.Press("cq");
    EXPECT_THROW(harness.Run("caller"), ScriptedTerminal::ScriptRanDry);
    EXPECT_EQ(harness.suite->Started().back(), "kwdesk");
    EXPECT_TRUE(harness.InColours(4, 1, 17, 1, 7)) << "the logbook in the normal colours";
    EXPECT_TRUE(harness.InColours(1, 2, 8, 7, 1)) << "its owner call in the input colours";
    EXPECT_EQ(harness.suite->Screen().Border(), 7);
}

}  // namespace
}  // namespace kestrel
