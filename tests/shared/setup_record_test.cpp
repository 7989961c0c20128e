#include "shared/setup_record.hpp"

#include <gtest/gtest.h>

#include "shared/data_files.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::OwnerRecord;
using testing::RecordWith;

class SetupRecord : public testing::RoutineTest {};

TEST_F(SetupRecord, StartValuesHoldTheLabelSettingsAndColoursAndBlanksElsewhere) {
    using namespace setup_record;
    const std::string labels = RecordWith(kLength, {{kLabelHeight, " 8"},
                                                    {kLabelWidth, " 33"},
                                                    {kLabelMargin, "  5"},
                                                    {kHighlightFg, " 0"},
                                                    {kHighlightBg, " 7"},
                                                    {kNormalFg, " 7"},
                                                    {kNormalBg, " 0"},
                                                    {kBorder, " 0"}});
    for (int firstLine : {1, 2}) {
        std::string expected = labels;
        PutField(expected, kLabelFirstLine, " " + std::to_string(firstLine));
        EXPECT_EQ(SetupStartRecord(firstLine), expected) << firstLine;
    }
}

TEST_F(SetupRecord, ReadTakesAWholeRecordIntoTheSharedCopyAndLeavesTheFileOpen) {
    ctx.st.setupCopy = "untouched";
    for (std::size_t bytes : {0, 254}) {
        files.Write("KWOWNER.DAT", OwnerRecord().substr(0, bytes));
        EXPECT_FALSE(ReadSetupRecord(ctx)) << bytes;
        EXPECT_EQ(ctx.st.setupCopy, "untouched");
    }
    files.Write("KWOWNER.DAT", OwnerRecord(" 1 2 3 4 5", "N0CALL"));
    EXPECT_TRUE(ReadSetupRecord(ctx));
    EXPECT_EQ(ctx.st.setupCopy, OwnerRecord(" 1 2 3 4 5", "N0CALL"));
    EXPECT_TRUE(IsFileOpen(ctx, kSetupFile));
    EXPECT_EQ(files.Read("KWOWNER.DAT"), OwnerRecord(" 1 2 3 4 5", "N0CALL")) << "nothing written";
}

TEST_F(SetupRecord, ColoursThatHideTheirTextGiveTheFixedColours) {
    struct Case {
        const char* colours;
        std::vector<int> taken;
    } cases[] = {
        {"14 1 3 4 5", {14, 1, 3, 4, 5}},
        {" 3 3 7 0 4", {0, 7, 7, 0, 0}},  // highlight on itself
        {" 0 7 5 5 4", {0, 7, 7, 0, 0}},  // normal on itself
        {"          ", {0, 7, 7, 0, 0}},  // blank colours read as 0 on 0
    };
    for (const Case& c : cases) {
        TakeColours(ctx.st, OwnerRecord(c.colours));
        const SharedState& st = ctx.st;
        EXPECT_EQ(
            (std::vector<int>{st.highlightFg, st.highlightBg, st.normalFg, st.normalBg, st.border}),
            c.taken)
            << c.colours;
    }
}

}  // namespace
}  // namespace kestrel
