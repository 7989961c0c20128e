#include "sort/kwrank0.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/exit_status.hpp"
#include "rank_harness.hpp"
#include "support/write_refusal.hpp"

namespace kestrel {
namespace {

using testing::RankTest;

constexpr std::string_view kContactQuestion =
    " SF   QSO Info  by  Station Call    Y  /  N  /  ESC   (Quit!) ";
constexpr std::string_view kCountyQuestion =
    " SF   County  by  State/County/Band    Y  /  N  /  ESC   (Quit!) ";

class Kwrank0 : public RankTest {
protected:
    Kwrank0() {
        // As a probe, kwrank5 ends the run when it is started, and the block handed to it can be
        // read. Files 1 and 4 get more than one record each, so both are worth a question.
        harness.Probe("kwrank5");
        block.actionCode = 555;
        block.sortMode = 3;
        block.recordCount[1] = 10;
        block.recordCount[4] = 5;
    }
    // Line 25 at the n-th key wait of the last run.
    std::string Question(std::size_t n) const { return RowOf(WaitScreens().at(n), 25); }
};

TEST_F(Kwrank0, AsksForTheContactFileAndHandsItToTheIndexSort) {
    Run("kwrank0", "y");
    ASSERT_EQ(HandedTo(), "kwrank5");
    EXPECT_EQ(Handed().actionCode, 1);
    EXPECT_EQ(Handed().fileSelector, 1);
    EXPECT_EQ(Handed().keyFileSelector, 1);
    EXPECT_EQ(Question(0).substr(0, kContactQuestion.size()), kContactQuestion);
    EXPECT_EQ(harness.Text(25, 1 + static_cast<int>(kContactQuestion.size()), 4), " YES");
    // "SF" and the three keys highlighted, the texts in the normal colours.
    EXPECT_TRUE(harness.InColours(25, 1, 4, 0, 7));
    // Columns count from 1: " SF " fills 1 to 4, the question's text 5 to 35, and " Y " begins at
    // 36.
    EXPECT_TRUE(harness.InColours(25, 5, 31, 7, 0));
    EXPECT_TRUE(harness.InColours(25, 36, 3, 0, 7));
}

// A read-only logbook has no index rebuilt: the operator learns why, and a key leads back to
// the menu with no file changed.
TEST_F(Kwrank0, AReadOnlyLogbookIsToldAndTheMenuComesBack) {
    WriteLogbook({{.call = "W1AAA"}, {.call = "W5BBB"}});
    const auto before = Snapshot();
    {
        // The inner braces end the refusal before the folder is read again for the comparison.
        testing::WriteRefused refused(harness.folder.Path(), EROFS);
        Run("kwrank0", "{Enter}");
    }
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(Handed().actionCode, 0);
    // The rows are joined with nothing between them, so a message broken across two rows is still
    // found as one text.
    std::string told;
    for (int row = 22; row <= 25; ++row)
        told += RowOf(WaitScreens().at(0), row);
    EXPECT_NE(told.find("The logbook is read-only: cannot write "), std::string::npos) << told;
    EXPECT_NE(told.find(": no index is rebuilt."), std::string::npos) << told;
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Kwrank0, GoesOnAfterTheFileJustDoneAndBackToTheMenuAfterTheLast) {
    struct Case {
        std::string keys;
        double countyRecords;
        std::vector<std::string> questions;
        std::string echo;
    };
    const Case cases[] = {
        {"y", 5, {std::string(kCountyQuestion)}, " YES"},
        {"n", 5, {std::string(kCountyQuestion)}, " NO"},
        {"{Esc}", 5, {std::string(kCountyQuestion)}, " EXIT"},
        // A county file of one record or none, not yet counted: no question at all.
        {"", 1, {}, ""},
        {"", 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + " with " + std::to_string(c.countyRecords) + " county records");
        // Stands for the return from a rebuild of file 1: the search goes on behind that file,
        // which leaves only the county file to ask about.
        block.actionCode = 1;
        block.keyFileSelector = 1;
        block.recordCount[4] = c.countyRecords;
        Run("kwrank0", c.keys);
        // Asserted, because Question would throw on a screen that was not recorded.
        ASSERT_EQ(WaitScreens().size(), c.questions.size());
        for (std::size_t i = 0; i < c.questions.size(); ++i)
            EXPECT_EQ(Question(i).substr(0, c.questions[i].size()), c.questions[i]);
        if (c.keys == "y") {
            EXPECT_EQ(HandedTo(), "kwrank5");
            EXPECT_EQ(Handed().fileSelector, 4);
            EXPECT_EQ(Handed().keyFileSelector, 4);
            EXPECT_EQ(Handed().actionCode, 1);
        } else {
            EXPECT_EQ(HandedTo(), "kwhub");
            EXPECT_EQ(Handed().actionCode, 0);
        }
        if (!c.echo.empty()) {
            EXPECT_EQ(harness.Text(25, 1 + static_cast<int>(kCountyQuestion.size()),
                                   static_cast<int>(c.echo.size())),
                      c.echo);
        }
    }
}

TEST_F(Kwrank0, AsksOnceForEveryFileWithRecordsThenReturnsToTheMenu) {
    // The first no passes on to the county file, and the second leaves nothing more to ask.
    Run("kwrank0", "nn");
    EXPECT_EQ(Question(0).substr(0, kContactQuestion.size()), kContactQuestion);
    EXPECT_EQ(Question(1).substr(0, kCountyQuestion.size()), kCountyQuestion);
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(Handed().actionCode, 0);

    // Esc at the first question: nothing more is asked.
    Run("kwrank0", "{Esc}");
    EXPECT_EQ(WaitScreens().size(), 1u);
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(Handed().actionCode, 0);
}

TEST_F(Kwrank0, AsksNothingAfterARebuildWasGivenUp) {
    // With action code 1 the same key file selector would lead on to the county question; with 0
    // its five records bring up none.
    block.actionCode = 0;
    block.keyFileSelector = 1;
    Run("kwrank0");
    EXPECT_TRUE(WaitScreens().empty());
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(Handed().actionCode, 0);
}

TEST_F(Kwrank0, PassesOverFilesThatHaveNoIndex) {
    // The set-up file and the numbers of no file, given records: nothing to rebuild there.
    block.recordCount = {};
    // Nine records each, so a low count cannot be the reason that no question comes. Files 1 and 4
    // were emptied with the rest.
    for (int file : {2, 3, 5, 7, 15})
        block.recordCount[static_cast<std::size_t>(file)] = 9;
    block.highestFileNumber = 15;
    Run("kwrank0");
    EXPECT_TRUE(WaitScreens().empty());
    EXPECT_EQ(HandedTo(), "kwhub");
}

TEST_F(Kwrank0, OffersTheOtherIndexSortForOtherSortModes) {
    block.sortMode = 0;
    harness.Probe("kwhub");
    // Sort mode 0 leads to kwrank4 where 3 leads to kwrank5. The start fails, and the Enter
    // answers the message before the menu returns.
    Run("kwrank0", "y{Enter}");
    EXPECT_EQ(Question(0).substr(0, 24), " SK   QSO Info  by  Stat");
    EXPECT_EQ(harness.Text(25, 1, 50), "Cannot start kwrank4: it is not part of Kestrel.  ");
    EXPECT_TRUE(harness.WasProbed("kwhub")) << "the menu takes over again";
}

TEST_F(Kwrank0, StartedOnItsOwnGoesStraightToTheMenu) {
    // The menu's own cold-start test then starts kwstart.
    EXPECT_EQ(harness.Run("kwrank0"), 0);
    EXPECT_EQ(harness.suite->Started(), (std::vector<std::string>{"kwrank0", "kwhub"}));
    EXPECT_TRUE(harness.Probed("kwhub") == SharedState{});
}

}  // namespace
}  // namespace kestrel
