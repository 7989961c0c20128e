/*
 * Runs the form routines on scripted key presses and checks three results: the text on the screen,
 * the text stored in the record and the key that ended the edit. The fixture lays fields over one
 * record string, and a test changes the layout or installs hooks before it calls a routine. Keys
 * are queued before the edit or walk that reads them. An edit goes through the context's work
 * text, which reaches the record when the value is accepted.
 */
#include "shared/form.hpp"

#include <gtest/gtest.h>

#include "engine/start_values.hpp"
#include "platform/keys.hpp"
#include "shared/binary_fields.hpp"
#include "shared/field_convert.hpp"
#include "shared/screen.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

// The label's length counts its trailing blanks, and the value starts after the label and the
// three characters " : ". A label of 7 in column 1 thus puts the value in column 1 + 7 + 3 = 11.
FieldEntry Entry(int position, int length, int type, int row, const std::string& label) {
    FieldEntry entry;
    entry.position = static_cast<std::int16_t>(position);
    entry.length = static_cast<std::int16_t>(length);
    entry.type = static_cast<std::int16_t>(type);
    entry.alignRight = 1;
    entry.labelShown = 1;
    entry.redisplay = 1;
    entry.editable = 1;
    entry.row = static_cast<std::int16_t>(row);
    entry.column = 1;
    entry.labelLength = static_cast<std::int16_t>(label.size());
    entry.label = label;
    return entry;
}

// A form of four fields: text, text that is not editable, a date and a decimal number. Their
// values start in column 11, behind labels of 7 characters.
class Form : public ::testing::Test {
protected:
    Form() : ctx(harness.Start()) {
        SetStartValues(ctx.st);
        // Positions count from 1 and the fields adjoin: 1-5, 6-10, 11-18 and 19-25, matching the
        // text in Record().
        ctx.layout[1] = Entry(1, 5, 4, 2, "One    ");
        ctx.layout[2] = Entry(6, 5, 4, 3, "Two    ");
        ctx.layout[2].editable = 0;
        ctx.layout[3] = Entry(11, 8, 6, 4, "Date   ");
        ctx.layout[4] = Entry(19, 7, 10, 5, "Decimal");
        ctx.layout[4].decimals = 3;
        ctx.st.fieldCount = 4;
        ctx.form.first = 1;
        ctx.form.last = 4;
        ctx.st.recordWork = Record();
    }

    // 25 characters of field values and 230 blanks make a record of 255.
    static std::string Record() { return ("alphabravo12-25-8814.25  " + std::string(230, ' ')); }

    std::string Stored(int position, int width) const {
        return ctx.st.recordWork.substr(static_cast<std::size_t>(position - 1),
                                        static_cast<std::size_t>(width));
    }

    // Row of the screen at the n-th key wait of the script.
    std::string RowAtWait(std::size_t n, int row) const {
        // A saved screen holds 81 characters a row, 80 columns and one separator, so row 4 starts
        // at offset 243. Waits count from 0, and at() throws if the script had fewer.
        return harness.keys.ScreensAtWaits().at(n).substr(static_cast<std::size_t>(row - 1) * 81,
                                                          80);
    }

    // Must stay declared before ctx: members are built in this order, and ctx is initialised from
    // harness.Start().
    testing::SuiteHarness harness;
    Context ctx;
};

TEST_F(Form, LabelsAreDrawnByTheirType) {
    PrintAt(ctx, 10, 1, "old screen");
    // Type 20 draws its label without the colon. Type 21 puts a blank on each side, so the
    // highlight covers 1 + 7 + 1 = 9 columns.
    ctx.layout[2].type = 20;
    ctx.layout[3].type = 21;
    ctx.layout[4].labelShown = 0;
    DrawFormLabels(ctx);
    EXPECT_EQ(harness.Text(2, 1, 11), "One     :  ");
    EXPECT_EQ(harness.Text(3, 1, 9), "Two      ");
    EXPECT_EQ(harness.Text(4, 1, 10), " Date     ");
    EXPECT_TRUE(harness.InColours(4, 1, 9, 0, 7)) << "a heading is highlighted";
    EXPECT_TRUE(harness.InColours(4, 10, 1, 7, 0));
    EXPECT_EQ(harness.Row(5), std::string(80, ' '));
    EXPECT_EQ(harness.Row(10), std::string(80, ' ')) << "the screen is cleared first";
}

TEST_F(Form, ShowFieldsShowsTheRedisplayedValuesAndWhatTheProgramAdds) {
    ctx.layout[3].redisplay = 0;
    // Print continues at the cursor, so the marker shows that the hook runs with the cursor just
    // past the value's full width. Field 3, not redisplayed, gets no marker either.
    ctx.form.afterFieldShown = [](Context& c, int field) {
        Print(c, "<" + std::to_string(field) + ">");
    };
    ShowFields(ctx);
    EXPECT_EQ(harness.Text(2, 11, 8), "alpha<1>");
    EXPECT_EQ(harness.Text(3, 11, 8), "bravo<2>");
    EXPECT_EQ(harness.Text(4, 11, 8), std::string(8, ' '));
    EXPECT_EQ(harness.Text(5, 11, 10), "14.25  <4>");
}

TEST_F(Form, TheWalkPassesOverFieldsThatAreNotEditableInBothDirections) {
    // Enter goes from field 1 to 3 and Up returns to 1, with the cursor on its first character
    // again: "x" makes "xlpha", then "y" replaces the x.
    harness.keys.Press("x{Enter}{Up}y{Up}");
    WalkFields(ctx, 1);
    EXPECT_EQ(ctx.keyIn, keys::kUp) << "Up on the first field leaves the walk with Up";
    EXPECT_TRUE(harness.keys.Empty());
    EXPECT_EQ(harness.keys.ScreensAtWaits().size(), 5u) << "field 2 took no key";
    EXPECT_EQ(Stored(1, 10), "ylphabravo");
}

TEST_F(Form, LeavingBelowTheLastFieldEndsTheWalk) {
    // The three keys leave fields 1, 3 and 4 in turn.
    harness.keys.Press("{Down}{Down}{Down}");
    WalkFields(ctx, 1);
    EXPECT_EQ(ctx.keyIn, keys::kDown);
    EXPECT_TRUE(harness.keys.Empty());
    EXPECT_EQ(ctx.st.recordWork, Record()) << "the unchanged decimal field is not validated";
    EXPECT_EQ(ctx.screen.BellCount(), 0);
}

TEST_F(Form, ADecimalFieldLeftWithEnterIsValidated) {
    // Unlike Down, Enter validates even an unchanged value: 14.25 gets three decimals and a
    // leading zero to fill 7 characters.
    harness.keys.Press("{Enter}");
    WalkFields(ctx, 4);
    EXPECT_EQ(Stored(19, 7), "014.250");
    EXPECT_EQ(harness.Text(5, 11, 7), "014.250");
    EXPECT_TRUE(harness.InColours(5, 11, 7, 7, 0)) << "shown in the normal colours";
}

TEST_F(Form, ARejectedValueRingsTheBellAndIsEditedAgainFromTheOldText) {
    // Typing over "12-25-88" gives month 13, which is refused at the first Enter. Wait 3, before
    // the second Enter, must show the old date.
    harness.keys.Press("13{Enter}{Enter}");
    EditOneField(ctx, 3);
    EXPECT_EQ(ctx.screen.BellCount(), 1);
    EXPECT_EQ(RowAtWait(3, 4).substr(10, 8), "12-25-88");
    EXPECT_EQ(Stored(11, 8), "12-25-88");
    EXPECT_EQ(ctx.keyIn, keys::kEnter);
}

TEST_F(Form, EscRestoresTheOldTextAndEndsTheWalk) {
    harness.keys.Press("zz{Esc}");
    WalkFields(ctx, 1);
    EXPECT_EQ(ctx.keyIn, keys::kEsc);
    EXPECT_TRUE(harness.keys.Empty());
    EXPECT_EQ(ctx.st.recordWork, Record());
    EXPECT_EQ(harness.Text(2, 11, 5), "alpha");
    EXPECT_TRUE(harness.InColours(2, 11, 5, 7, 0));
}

TEST_F(Form, TheProgramsRulesJudgeRewriteAndMayShowOtherFields) {
    std::vector<int> judged;
    ctx.form.fieldRules = [&](Context& c, const FieldEdit& edit) {
        judged.push_back(edit.field);
        if (c.workText[0] == 'x') return CheckResult::Unknown;
        // Kept in a local because ShowFields may load other fields into the same work text.
        std::string text = FoldUpperText(c.workText);
        ShowFields(c);
        c.workText = text;
        return CheckResult::Accepted;
    };
    harness.keys.Press("x{Enter}y{Enter}");
    EditOneField(ctx, 1);
    EXPECT_EQ(judged, (std::vector<int>{1, 1}));
    EXPECT_EQ(ctx.screen.BellCount(), 1);
    EXPECT_EQ(Stored(1, 25), "YLPHAbravo12-25-8814.25  ")
        << "stored in the edited field, whatever the rules showed";
    EXPECT_EQ(harness.Text(2, 11, 5), "YLPHA");

    judged.clear();
    // Turns off both the built-in date check and the program's rules. The bell count stays at 1
    // from the first edit.
    ctx.form.checksOff = "Y";
    harness.keys.Press("13{Enter}");
    EditOneField(ctx, 3);
    EXPECT_EQ(Stored(11, 8), "13-25-88") << "taken as typed with the checks off";
    EXPECT_TRUE(judged.empty());
    EXPECT_EQ(ctx.screen.BellCount(), 1);
}

TEST_F(Form, ANumberWiderThanItsFieldKeepsItsValueWhenLeftUnchanged) {
    ctx.layout[5] = Entry(30, 3, 1, 6, "Count  ");
    // The integer takes two bytes in the record, whatever its width on the screen. Leaving it
    // unchanged must not store the cut text " 12" as 12.
    ctx.st.recordWork.replace(29, 2, EncodeInteger16(1234));
    harness.keys.Press("{Enter}");
    EditOneField(ctx, 5);
    EXPECT_EQ(Stored(30, 2), EncodeInteger16(1234));
    EXPECT_EQ(harness.Text(6, 11, 4), "****") << "the picture shows it does not fit";

    harness.keys.Press("7{Enter}");
    EditOneField(ctx, 5);
    EXPECT_EQ(Stored(30, 2), EncodeInteger16(712)) << "\" 12\" typed over with 7";
}

TEST_F(Form, AOneFieldPromptInEntryZero) {
    // The label of 22 characters puts the value in column 15 + 22 + 3 = 40.
    FieldEntry& prompt = ctx.layout[0] = Entry(0, 5, 11, 25, "Enter Desired ENTRY # ");
    prompt.column = 15;
    prompt.alignRight = 0;
    for (auto [script, result] : {std::pair{"12{Enter}", "   12"}, {"9{Esc}", "0"}}) {
        ClearLine(ctx, 25);
        DrawFieldLabel(ctx, 0);
        LoadField(ctx, 0);
        // Set after LoadField, so that the edit starts from "0". Enter returns the entry
        // right-aligned in 5 characters; Esc returns the starting "0" without padding.
        ctx.workText = "0";
        harness.keys.Press(script);
        EditLoadedField(ctx);
        EXPECT_EQ(ctx.workText, result);
        EXPECT_EQ(harness.Text(25, 15, 30), "Enter Desired ENTRY #  : " + FittedText(result, 5));
        EXPECT_TRUE(harness.InColours(25, 40, 5, 7, 0)) << "no highlight left behind";
        EXPECT_EQ(ctx.st.recordWork, Record()) << "a prompt writes nothing into the record";
    }
}

TEST_F(Form, CursorToAFieldsValue) {
    MoveToFieldValue(ctx, 3);
    EXPECT_EQ(ctx.screen.CursorRow(), 4);
    EXPECT_EQ(ctx.screen.CursorColumn(), 11);
    // MoveToCurrentValue takes no field number: it goes to the field loaded last.
    LoadField(ctx, 4);
    MoveToCurrentValue(ctx);
    EXPECT_EQ(ctx.screen.CursorRow(), 5);
    EXPECT_EQ(ctx.screen.CursorColumn(), 11);
}

}  // namespace
}  // namespace kestrel
