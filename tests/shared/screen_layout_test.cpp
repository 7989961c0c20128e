/*
 * Checks how the text of a layout file becomes the field table in ctx.layout, and how a record's
 * start values are then built from that table. Load writes the text to the program drive and runs
 * LoadLayout; the tests read back ctx.st.fieldCount and the entries, which are numbered from 1.
 * StartValues writes into ctx.st.recordWork, so those tests first fill it with a known character
 * to see which bytes were touched.
 */
#include "shared/screen_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "platform/text_screen.hpp"
#include "shared/binary_fields.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

// A layout line as the file format writes it: each number with a blank before and after it,
// then the quoted label.
std::string Line(std::array<int, 11> items, std::string_view label) {
    // A minus sign takes the place of the leading blank, so 5 is written as " 5 " and -30 as "-30
    // ".
    std::string line;
    for (int item : items)
        line += (item < 0 ? "" : " ") + std::to_string(item) + " ";
    return line + "\"" + std::string(label) + "\"\r\n";
}

// Field i sits at position i with length 1. Rows stop at 21, so fields 22 to 30 share that row
// instead of having a row beyond the screen that would make them unusable.
std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += Line({i, 1, 4, 0, 0, 1, 1, 1, i <= 21 ? i : 21, 40, 5}, "F" + std::to_string(i));
    return text;
}

// Layouts are read under the program path, here drive A; the data path is drive B.
class ScreenLayout : public testing::RoutineTest {
protected:
    // The base class is built before the member, so harness already has its folder when programs
    // takes the drive-A path from it.
    ScreenLayout() : RoutineTest("AB"), programs(harness.folder.Path() / "drive-A") {
        ctx.st.fileSelector = 7;
        ctx.st.programPath = "A:";
        ctx.st.dataPath = "B:";
    }

    // The 07 in the name goes with fileSelector 7 from the constructor. A test that changes the
    // selector must write its own file, as the one with HAMFILE.B01 does.
    void Load(const std::string& text) {
        programs.Write("HAMFILE.B07", text);
        LoadLayout(ctx);
    }

    testing::LogbookFixture programs;
};

TEST_F(ScreenLayout, ReadsAtMostTwentyFiveCompleteFields) {
    struct Case {
        std::string text;
        int count;
    } cases[] = {
        {Lines(20), 20},
        {Lines(30), 25},
        {Lines(3) + " 4  1  4  0  0  1 \r\n", 3},  // the last line cut after its sixth item
        {"", 0},
        {Lines(2) + "\x1a", 2},
    };
    // The cases share one ctx, so each load must also replace the count of the load before it: 25
    // falls to 3, then to 0.
    for (const Case& c : cases) {
        Load(c.text);
        EXPECT_EQ(ctx.st.fieldCount, c.count);
    }
}

// The first field's eleventh item and its label stand on a second line, and commas separate some
// of its numbers. The comma inside the quotes belongs to the label. "Date" arriving as field 2
// shows that the reader is still in step afterwards.
TEST_F(ScreenLayout, ItemsAreReadRegardlessOfLineEnds) {
    Load(" 27 , 14 , 12  0  0  1  1  1  4  2\r\n 14 \"Station, Worked\"\r\n" +
         Line({1, 8, 6, 0, 0, 1, 1, 1, 5, 2, 4}, "Date"));
    ASSERT_EQ(ctx.st.fieldCount, 2);
    const FieldEntry& call = ctx.layout[1];
    EXPECT_EQ(call.position, 27);
    EXPECT_EQ(call.length, 14);
    EXPECT_EQ(call.type, 12);
    EXPECT_EQ(call.row, 4);
    // The length is the number from the file, not a count: "Station, Worked" has 15 characters.
    EXPECT_EQ(call.labelLength, 14);
    EXPECT_EQ(call.label, "Station, Worked");
    EXPECT_EQ(ctx.layout[2].label, "Date");
    EXPECT_EQ(ctx.layout[2].browse, 0);
}

TEST_F(ScreenLayout, TheLayoutIsReadUnderTheProgramPathNotTheDataPath) {
    programs.Write("HAMFILE.B01", Lines(4));
    ctx.st.fileSelector = 1;
    LoadLayout(ctx);
    EXPECT_EQ(ctx.st.fieldCount, 4);

    // Only the program path changes here; HAMFILE.B01 still exists on drive A.
    ctx.st.programPath = "B:";
    LoadLayout(ctx);
    EXPECT_EQ(ctx.st.fieldCount, 0) << "no layout on B:";
    EXPECT_EQ(ctx.layout[1].type, 0) << "fields of an earlier layout are cleared";
}

// Types 1 to 3 take 2, 4 and 8 bytes whatever their length says: type 1 with length 5 still writes
// two. Types 13 and 20 write nothing, so the filler dots are their expected value.
TEST_F(ScreenLayout, StartValuesByType) {
    struct Case {
        int type, length;
        std::string value;
    } cases[] = {
        {1, 5, EncodeInteger16(0)},
        {2, 5, EncodeMbfSingle(0)},
        {3, 9, EncodeMbfDouble(0)},
        {4, 3, "   "},
        {10, 4, "    "},
        {11, 2, "  "},
        {12, 3, "   "},
        {5, 1, "N"},
        {6, 8, "DNA     "},
        {7, 5, "01/80"},
        {8, 6, "000000"},
        {9, 5, "01/01"},
        {6, 3, "DNA"},  // never past the field's own length
        {13, 4, "...."},
        {20, 4, "...."},
    };
    for (const Case& c : cases) {
        ctx.layout[3] = FieldEntry{};
        ctx.layout[3].position = 1;
        ctx.layout[3].length = static_cast<std::int16_t>(c.length);
        ctx.layout[3].type = static_cast<std::int16_t>(c.type);
        ctx.st.recordWork = std::string(255, '.');
        StartValues(ctx, 3, 3);
        EXPECT_EQ(ctx.st.recordWork.substr(0, c.value.size()), c.value) << c.type;
        EXPECT_EQ(ctx.st.recordWork.size(), 255u);
        // The byte just after the value must still be filler, which catches a start value written
        // too long.
        EXPECT_EQ(ctx.st.recordWork[c.value.size()], '.') << c.type;
    }
}

TEST_F(ScreenLayout, ADefaultRecordIsBuiltFromTheLayout) {
    Load(Line({1, 8, 6, 0, 0, 1, 1, 1, 4, 2, 4}, "Date") +
         Line({250, 8, 4, 0, 0, 1, 1, 1, 5, 2, 4}, "Tail") +
         Line({9, 2, 1, 0, 0, 1, 1, 1, 6, 2, 4}, "Numb"));
    ctx.st.recordWork = std::string(255, 'x');
    StartValues(ctx, 1, ctx.st.fieldCount);
    EXPECT_EQ(ctx.st.recordWork.substr(0, 11), "DNA     " + EncodeInteger16(0) + "x");
    // Eight characters from position 250 would end at 257; the six from 250 to 255 are written and
    // the string does not grow.
    EXPECT_EQ(ctx.st.recordWork.substr(249), std::string(6, ' ')) << "cut at position 255";
    // Field numbers below 1 and beyond the table must be harmless.
    StartValues(ctx, -5, 90);
    EXPECT_EQ(ctx.st.recordWork.size(), 255u);
}

// Whatever a layout file says, no field reaches outside the record work string or the
// screen: absurd geometry is cut back or the field made inert, in place, so field numbers
// keep their meaning.
TEST_F(ScreenLayout, AbsurdGeometryNeverReachesOutsideTheRecordOrTheScreen) {
    // kept tells whether the field stays in use after loading. A text of 20 at position 250 is
    // shortened and kept, while a double there would need bytes 250 to 257 and is dropped.
    struct Case {
        const char* what;
        std::array<int, 11> items;
        bool kept;
    } cases[] = {
        {"row 0", {27, 14, 4, 0, 0, 1, 1, 1, 0, 2, 5}, false},
        {"row 60", {27, 14, 4, 0, 0, 1, 1, 1, 60, 2, 5}, false},
        {"length 0", {27, 0, 4, 0, 0, 1, 1, 1, 4, 2, 5}, false},
        {"length 300", {27, 300, 4, 0, 0, 1, 1, 1, 4, 2, 5}, true},
        {"position 0", {0, 4, 4, 0, 0, 1, 1, 1, 4, 2, 5}, false},
        {"position past 255", {300, 4, 4, 0, 0, 1, 1, 1, 4, 2, 5}, false},
        {"column 0", {27, 4, 4, 0, 0, 1, 1, 1, 4, 0, 5}, false},
        {"column past 80", {27, 4, 4, 0, 0, 1, 1, 1, 4, 95, 5}, false},
        {"a value past column 80", {27, 30, 4, 0, 0, 1, 1, 1, 4, 60, 5}, true},
        {"a label length of 200", {27, 4, 4, 0, 0, 1, 1, 1, 4, 2, 200}, false},
        {"a negative label length", {27, 4, 4, 0, 0, 1, 1, 1, 4, 2, -30}, true},
        {"a text running past 255", {250, 20, 4, 0, 0, 1, 1, 1, 4, 2, 5}, true},
        {"a double at 250", {250, 8, 3, 0, 0, 1, 1, 1, 4, 2, 5}, false},
        {"decimals wider than the field", {46, 4, 11, 0, 9, 1, 1, 1, 4, 2, 5}, true},
        {"huge numbers", {99999, -99999, 70000, 0, 0, 1, 1, 1, 4, 2, 5}, false},
        {"a long heading", {1, 1, 21, 0, 0, 1, 0, 0, 25, 70, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The label of 90 characters is wider than the screen, so it has to be cut in each case.
        Load(Line(c.items, std::string(90, 'L')) + Line({1, 8, 6, 0, 0, 1, 1, 1, 5, 2, 4}, "Date"));
        ASSERT_EQ(ctx.st.fieldCount, 2) << "the field keeps its number";
        const FieldEntry& f = ctx.layout[1];
        bool active = f.labelShown == 1 || f.redisplay == 1 || f.editable == 1;
        EXPECT_EQ(active, c.kept);
        EXPECT_GE(f.row, 1);
        EXPECT_LE(f.row, kScreenRows);
        EXPECT_GE(f.column, 1);
        // Columns drawn in addition to the label's own characters. For type 4 at column 2, a label
        // of at most 76 fits: 2 + 76 + 3 - 1 = 80.
        int decoration = f.type == 21 ? 2 : f.type < 20 ? 3 : 0;
        EXPECT_LE(f.column + static_cast<int>(f.label.size()) + decoration - 1, kScreenColumns);
        // Bytes taken in the record, which for the binary types differ from the length shown on
        // the screen.
        int width = f.type == 1 ? 2 : f.type == 2 ? 4 : f.type == 3 ? 8 : f.length;
        EXPECT_GE(f.position, 1);
        EXPECT_LE(f.position + width - 1, 255);
        if (f.redisplay == 1 || f.editable == 1) {
            int sign = f.type >= 1 && f.type <= 3 ? 1 : 0;
            // The value starts labelLength + 3 columns after the label's column, and types 1 to 3
            // need one more for a sign. In the case at column 60 it starts at 68, so its length of
            // 30 must come down to 13 or less.
            EXPECT_LE(f.column + f.labelLength + 3 + f.length + sign - 1, kScreenColumns);
            // A field of length 4 may keep at most 2 decimals, so the 9 in the table has to be
            // reduced.
            EXPECT_LE(f.decimals + 2, std::max<int>(f.length, 2));
        }
        EXPECT_EQ(ctx.layout[2].label, "Date");
    }
}

}  // namespace
}  // namespace kestrel
