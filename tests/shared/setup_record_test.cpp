/*
 * Checks the setup record kept in KWOWNER.DAT: its start values, reading it into ctx.st.setupCopy,
 * taking colours and numbers out of its text, and saving it. Reading puts start values in place of
 * numbers that cannot be used, but only in memory. Saving replaces the whole file and leaves the
 * new one open, with the record in its buffer. The last tests make the replacement fail, or end it
 * part way, and look at what the file then holds.
 */
#include "shared/setup_record.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/file_replace.hpp"
#include "shared/data_files.hpp"
#include "support/fault_injection.hpp"
#include "support/logbook_fixture.hpp"
#include "support/power_cut.hpp"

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
    // The label's first line is the one start value the caller chooses; the rest of the record is
    // the same for both.
    for (int firstLine : {1, 2}) {
        std::string expected = labels;
        PutField(expected, kLabelFirstLine, " " + std::to_string(firstLine));
        EXPECT_EQ(SetupStartRecord(firstLine), expected) << firstLine;
    }
}

TEST_F(SetupRecord, ReadTakesAWholeRecordIntoTheSharedCopyAndLeavesTheFileOpen) {
    // A marker that a failed read must leave alone, so a caller keeps its earlier copy when the
    // file is empty or one byte short of the 255 a record needs.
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

// Each colour is two characters, in the order highlight text and background, normal text and
// background, border. An unreadable colour or one above 15 first takes its own start value; then,
// if either pair has equal text and background, all five go back to 0 7 7 0 0. In " 1 2AB 7 5" the
// letters become 7, which on background 7 would be invisible, so the 1, 2 and 5 are given up too.
TEST_F(SetupRecord, ColoursThatHideTheirTextGiveTheFixedColours) {
    struct Case {
        const char* colours;
        std::vector<int> taken;
    } cases[] = {
        {"14 1 3 4 5", {14, 1, 3, 4, 5}}, {" 3 3 7 0 4", {0, 7, 7, 0, 0}},  // highlight on itself
        {" 0 7 5 5 4", {0, 7, 7, 0, 0}},                                    // normal on itself
        {"          ", {0, 7, 7, 0, 0}},  // blank colours take their start values
        {" 1 2AB 4 5", {1, 2, 7, 4, 5}},  // letters: the start value of that colour alone
        {"16 2 3 4 5", {0, 2, 3, 4, 5}},  // beyond the sixteen
        {" 1 2 3 4-5", {1, 2, 3, 4, 0}},  {" 1 7 1 7 9", {1, 7, 1, 7, 9}},
        {" 1 2AB 7 5", {0, 7, 7, 0, 0}},  // its start value may hide the text in turn
    };
    for (const Case& c : cases) {
        // The colours come straight from the record passed in; no file is read here.
        TakeColours(ctx.st, OwnerRecord(c.colours));
        const SharedState& st = ctx.st;
        EXPECT_EQ(
            (std::vector<int>{st.highlightFg, st.highlightBg, st.normalFg, st.normalBg, st.border}),
            c.taken)
            << c.colours;
    }
}

// Blanks are allowed around the digits but not between them, and signs, points and letters are
// refused. "1234567890" would fit a 32-bit int and is still refused, so the limit is tighter than
// the type's.
TEST_F(SetupRecord, NumbersAreWholeNumbersWrittenAsDecimalText) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {" 8", 8},  {"33 ", 33}, {"  5", 5},  {"007", 7},   {"12", 12},
        {"  ", {}}, {"", {}},    {"AB", {}},  {" 7x", {}},  {"-1", {}},
        {"+1", {}}, {"1.", {}},  {"1 2", {}}, {"\0\0", {}}, {"1234567890", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeNumberText(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(SetupRecord, UnreadableSettingsAreReadAsTheirStartValuesAndNothingElseChanges) {
    using namespace setup_record;
    const std::string garbage = RecordWith(kLength, {{kHighlightFg, "X1"},
                                                     {kHighlightBg, "15"},
                                                     {kNormalFg, std::string(2, '\0')},
                                                     {kNormalBg, " 1"},
                                                     {kBorder, "99"},
                                                     {kOwnerCall, "N0CALL"},
                                                     {kLabelHeight, " 5"},
                                                     {kLabelWidth, "133"},
                                                     {kLabelFirstLine, "26"},
                                                     {kLabelMargin, "12x"},
                                                     {kLogbookHeading, "Station of N0CALL"}});
    std::string expected = garbage;
    // Positions 9 to 18 hold the five colours: "X1" becomes 0, 15 stays, the zero bytes become 7,
    // 1 stays and 99 becomes 0.
    PutField(expected, {9, 10}, " 015 7 1 0");
    // Positions 112 to 121 hold the label's height, width, first line and margin in 2, 3, 2 and 3
    // characters, here all back at 8, 33, 1 and 5.
    PutField(expected, {112, 10}, " 8 33 1  5");
    files.Write("KWOWNER.DAT", garbage);
    EXPECT_EQ(ReadSetupFile(ctx), expected);
    EXPECT_TRUE(ReadSetupRecord(ctx));
    EXPECT_EQ(ctx.st.setupCopy, expected);
    EXPECT_EQ(files.Read("KWOWNER.DAT"), garbage) << "reading writes nothing";

    // The largest accepted values, which must pass unchanged. One more is refused for the width
    // and the first line, as 133 and 26 show above.
    const std::string limits = RecordWith(kLength, {{kLabelHeight, "25"},
                                                    {kLabelWidth, "132"},
                                                    {kLabelFirstLine, "25"},
                                                    {kLabelMargin, "128"},
                                                    {kHighlightFg, "15"},
                                                    {kHighlightBg, " 0"},
                                                    {kNormalFg, " 0"},
                                                    {kNormalBg, "15"},
                                                    {kBorder, "15"}});
    EXPECT_EQ(WithSoundNumbers(limits), limits);
    EXPECT_EQ(WithSoundNumbers(""), SetupStartRecord(1)) << "a record of nothing: start values";
}

TEST_F(SetupRecord, ReplacingTheRecordKeepsWhatTheFileHoldsAfterIt) {
    const std::string tail = "more than one record";
    files.Write("KWOWNER.DAT", OwnerRecord(" 0 7 7 0 0", "XQ0Z") + tail);
    // The file is open when it is replaced, so the routine must also move the open file over to
    // the new one.
    OpenDataFile(ctx, kSetupFile);
    const std::string record = OwnerRecord(" 1 2 3 4 5", "N0CALL");
    SetupSaving saving = ReplaceSetupRecord(ctx, record);
    EXPECT_TRUE(saving.saved);
    EXPECT_EQ(saving.notice, "");
    EXPECT_EQ(files.Read("KWOWNER.DAT"), record + tail);
    EXPECT_TRUE(IsFileOpen(ctx, kSetupFile));
    EXPECT_EQ(RecordBuffer(ctx, kSetupFile), record);
    // The buffer could match from memory alone; reading record 1 again shows that the open file
    // itself holds the new record.
    ReadRecord(ctx, kSetupFile, 1);
    EXPECT_EQ(RecordBuffer(ctx, kSetupFile), record) << "the open file is the new one";

    files.Write("KWOWNER.DAT", "");
    EXPECT_TRUE(ReplaceSetupRecord(ctx, "short").saved);
    // A record that is too short is filled up to the full length, even when the file was empty.
    EXPECT_EQ(files.Read("KWOWNER.DAT"), RecordWith(setup_record::kLength, {{{1, 5}, "short"}}));
}

TEST_F(SetupRecord, AReplacementTheSystemRefusesLeavesTheOldRecordAndSaysWhy) {
    const std::string before = OwnerRecord(" 0 7 7 0 0", "XQ0Z");
    files.Write("KWOWNER.DAT", before);
    // A folder standing at the replacement's path keeps the new file from being written there. The
    // old file is not touched before the replacement is complete, so it survives.
    std::filesystem::create_directory(ReplacementPath(files.Path("KWOWNER.DAT")));
    SetupSaving saving = ReplaceSetupRecord(ctx, OwnerRecord(" 1 2 3 4 5"));
    EXPECT_FALSE(saving.saved);
    EXPECT_EQ(saving.notice, "cannot save KWOWNER.DAT: Is a directory");
    EXPECT_EQ(files.Read("KWOWNER.DAT"), before);
    // The file is open after a failed saving too, so the caller can go on using it.
    EXPECT_TRUE(IsFileOpen(ctx, kSetupFile));
}

TEST_F(SetupRecord, AReplacementAPowerCutMayUndoIsSavedWithAWarning) {
    files.Write("KWOWNER.DAT", OwnerRecord(" 0 7 7 0 0", "XQ0Z"));
    const std::string record = OwnerRecord(" 1 2 3 4 5", "N0CALL");
    // Declared outside the block so that the result outlives the simulated failure, which ends
    // with the block.
    SetupSaving saving;
    {
        testing::FolderSyncFailure failing;
        saving = ReplaceSetupRecord(ctx, record);
    }
    EXPECT_TRUE(saving.saved);
    // Only the first 72 characters, the fixed wording, are compared; what follows them is left
    // open.
    EXPECT_EQ(saving.notice.substr(0, 72),
              "KWOWNER.DAT is saved, but its folder could not be forced out to the disk");
    EXPECT_EQ(files.Read("KWOWNER.DAT"), record);
    EXPECT_EQ(RecordBuffer(ctx, kSetupFile), record);
}

// The owner's and the colours' settings are saved by replacing the whole file: ended at any of
// its writes and syncs, by a crash or by each power cut, the file holds the old record or the
// new one, whole, never a mixture or nothing.
TEST_F(SetupRecord, AReplacementEndedAtAnyEventLeavesTheOldRecordOrTheNew) {
    const std::string before = OwnerRecord(" 0 7 7 0 0", "XQ0Z");
    const std::string after = OwnerRecord(" 1 2 3 4 5", "N0CALL");
    const std::filesystem::path path = files.Path("KWOWNER.DAT");
    std::vector<std::unique_ptr<testing::PowerCutModel>> watches;
    // The null entry is the pass without a power cut model, where the replacement is merely ended;
    // the passes after it each apply one kind of cut to the file's folder.
    watches.push_back(nullptr);
    for (const testing::PowerCut& cut : testing::kPowerCuts)
        watches.push_back(std::make_unique<testing::PowerCutModel>(path.parent_path(), cut));
    for (const auto& watch : watches) {
        testing::FaultAtEveryEvent(
            [&] {
                // Each attempt starts from the old record with no replacement file lying about,
                // since an attempt ended part way can leave one behind.
                files.Write("KWOWNER.DAT", before);
                std::filesystem::remove(ReplacementPath(path));
            },
            [&] { ASSERT_TRUE(ReplaceSetupRecord(ctx, after).saved); },
            [&](std::uint64_t k) {
                // Comparing the whole content rules out a mixture, a shortened record and an empty
                // file alike.
                const std::string now = files.Read("KWOWNER.DAT");
                EXPECT_TRUE(now == before || now == after) << "ended at event " << k;
            },
            watch.get());
        // The old record would satisfy the check inside the sweep each time, so this confirms that
        // the saving does go through in the end.
        EXPECT_EQ(files.Read("KWOWNER.DAT"), after);
    }
}

}  // namespace
}  // namespace kestrel
