#include "shared/field_editor.hpp"

#include <gtest/gtest.h>

#include "engine/start_values.hpp"
#include "platform/keys.hpp"
#include "shared/screen.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

class FieldEditor : public ::testing::Test {
protected:
    FieldEditor() : ctx(harness.Start()) { SetStartValues(ctx.st); }

    void Edit(const std::string& text, const EditedField& field, std::string_view script) {
        ctx.workText = text;
        harness.keys.Press(script);
        EditField(ctx, field);
        EXPECT_TRUE(harness.keys.Empty()) << "keys left after the edit ended: " << script;
    }

    std::string Screen() const {
        std::string screen;
        for (int row = 1; row <= kScreenRows; ++row)
            screen += harness.Row(row);
        return screen;
    }

    testing::SuiteHarness harness;
    Context ctx;
};

TEST_F(FieldEditor, KeysEditTheTextAndTheEndingKeyIsKept) {
    struct Case {
        std::string text;
        int length, type, decimals;
        std::string script, edited, key;
    } cases[] = {
        // The text is made exactly L long before editing starts.
        {"AB", 5, 4, 0, "{Enter}", "AB   ", keys::kEnter},
        {"ABCDEFG", 4, 4, 0, "{Enter}", "ABCD", keys::kEnter},
        // Moves that would leave the field change nothing.
        {"abc", 3, 4, 0, "{Bksp}X{Enter}", "Xbc", keys::kEnter},
        {"abc", 3, 4, 0, "{Left}X{Enter}", "Xbc", keys::kEnter},
        {"abc", 3, 4, 0, "{Right}{Right}{Right}{Right}X", "abX", "X"},
        {"abc", 3, 4, 0, "{End}{Home}X{Enter}", "Xbc", keys::kEnter},
        // Delete and Insert at the last position, on a one-character field and inside.
        {"abc", 3, 4, 0, "{End}{Del}{Enter}", "ab ", keys::kEnter},
        {"abc", 3, 4, 0, "{End}{Ins}{Enter}", "ab ", keys::kEnter},
        {"a", 1, 4, 0, "{Del}{Enter}", " ", keys::kEnter},
        {"a", 1, 4, 0, "{Ins}{Enter}", " ", keys::kEnter},
        {"abcd", 4, 4, 0, "{Right}{Del}{Enter}", "acd ", keys::kEnter},
        {"abcd", 4, 4, 0, "{Right}{Ins}{Enter}", "a bc", keys::kEnter},
        // End: just after the last non-blank, on 1 when all blank, on L when full.
        {"    ", 4, 4, 0, "{End}X{Enter}", "X   ", keys::kEnter},
        {"ab  ", 4, 4, 0, "{End}X{Enter}", "abX ", keys::kEnter},
        {"abcd", 4, 4, 0, "{End}X", "abcX", "X"},
        {"abcdef", 6, 4, 0, "{Right}{Right}{CtrlEnd}{Enter}", "ab    ", keys::kEnter},
        // Ending keys: "+" is never typed, it ends like Enter; Esc and the arrows are kept.
        {"   ", 3, 4, 0, "ab+", "ab ", keys::kEnter},
        {"abc", 3, 4, 0, "X{Esc}", "Xbc", keys::kEsc},
        {"abc", 3, 4, 0, "{Up}", "abc", keys::kUp},
        {"abc", 3, 4, 0, "{Down}", "abc", keys::kDown},
        // Date words end a type 6 field at once; other letters are refused there.
        {"12-25-88", 8, 6, 0, "u", "UNKNOWN ", "U"},
        {"12-25-88", 8, 6, 0, "x{Home}d", "DNA     ", "D"},
        {"12-25-88", 8, 6, 0, "1/a{Enter}", "1/-25-88", keys::kEnter},
        // Numbers take digits, blanks and "-" anywhere; "." only with decimals.
        {"     ", 5, 1, 0, ".1- -{Enter}", "1- - ", keys::kEnter},
        {"     ", 5, 11, 2, "1.5{Enter}", "1.5  ", keys::kEnter},
        {"  ", 2, 10, 0, "a.12", "12", "2"},
        // Upper case for type 12, Y and N for type 5 (stored in upper case).
        {"   ", 3, 12, 0, "ab1", "AB1", "1"},
        {"N", 1, 5, 0, "xy", "Y", "Y"},
        // Only single characters from 28 to "z" are typed.
        {"  ", 2, 4, 0, "{{|}~{#127}{#200}{Tab}{#28}z", "\x1cz", "z"},
    };
    for (const Case& c : cases) {
        Edit(c.text, {5, 10, c.length, c.type, c.decimals}, c.script);
        EXPECT_EQ(ctx.workText, c.edited) << c.script;
        EXPECT_EQ(ctx.keyIn, c.key) << c.script;
    }
}

TEST_F(FieldEditor, WritesOnlyTheFieldAndMarksTheEditPositionWithTheCursor) {
    PrintAt(ctx, 5, 1, std::string(80, '.'));
    UseHighlight(ctx);
    Edit("AB", {5, 10, 5, 4, 0}, "x{Right}y{Enter}");
    EXPECT_EQ(harness.keys.ScreensAtWaits().front().substr(4 * 81, 20), ".........AB   ......");
    EXPECT_EQ(harness.Row(5), std::string(9, '.') + "xBy  " + std::string(66, '.'));
    EXPECT_TRUE(harness.InColours(5, 10, 5, 0, 7)) << "in the colours the caller chose";
    EXPECT_EQ(ctx.screen.CursorRow(), 5);
    EXPECT_EQ(ctx.screen.CursorColumn(), 13) << "on the fourth position, after xBy";
}

TEST_F(FieldEditor, AFieldPastTheScreenEdgeNeitherWrapsNorScrolls) {
    for (int row = 1; row <= kScreenRows; ++row)
        PrintAt(ctx, row, 1, std::string(79, '.'));
    std::string before = Screen();
    Edit("", {25, 78, 5, 4, 0}, "abcde");
    EXPECT_EQ(ctx.workText, "abcde") << "the text keeps its length";
    std::string after = before;
    after.replace(24 * 80 + 77, 3, "abc");
    EXPECT_EQ(Screen(), after);

    Edit("xyz", {26, 1, 3, 4, 0}, "q{Enter}");
    EXPECT_EQ(ctx.workText, "qyz");
    EXPECT_EQ(Screen(), after) << "a row off the screen gets nothing";
}

TEST_F(FieldEditor, WithoutAutoAdvanceTypingStaysOnTheLastPosition) {
    ctx.st.autoAdvance = "N";
    Edit("", {5, 10, 3, 4, 0}, "abcde{Enter}");
    EXPECT_EQ(ctx.workText, "abe");
    EXPECT_EQ(harness.Text(5, 10, 4), "abe ");
}

TEST_F(FieldEditor, AFieldWithoutPositionsTakesOnlyTheEndingKeys) {
    Edit("abc", {5, 10, 0, 6, 0}, "1d{Del}{Enter}");
    EXPECT_EQ(ctx.workText, "");
    EXPECT_EQ(ctx.keyIn, keys::kEnter);
}

}  // namespace
}  // namespace kestrel
