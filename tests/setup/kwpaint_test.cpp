/*
 * Runs kwpaint with scripted keys and checks the colours it stores, hands on and shows. Most tests
 * first write an owner record, because without a complete one the program sends the operator to
 * kwowner. The script then answers the question with y, walks the five colours in the record's
 * order and ends with the question whether the entry is correct. New colours take effect on the
 * screen once the border is accepted, before anything is saved, so the tests look separately at
 * the file, the running state and the screen.
 */
#include "setup/kwpaint.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/exit_status.hpp"
#include "setup_harness.hpp"
#include "shared/setup_record.hpp"

namespace kestrel {
namespace {

using testing::OwnerRecord;
using testing::SetupRun;

const std::string kHints = " SHIFT \x18   Previous Question   SHIFT \x19  ";

// Takes at most 80 characters; a longer text would make the unsigned difference wrap.
std::string Padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

// The colours of the set-up file, as the five texts of the record.
std::string ColourTexts(const SetupRun& run) {
    // Ten characters from the highlight foreground cover the five colours of two characters each,
    // which lie side by side in the record.
    return run.SetupField({setup_record::kHighlightFg.position, 10});
}

// The result is 23 characters for any input, so a new name always covers the old one on the
// screen. "High Intensity White" fills the 20 exactly.
TEST(ColourNames, ThreeBlanksAndTheNamePaddedToTwenty) {
    EXPECT_EQ(ColourNameText(0), "   Black               ");
    EXPECT_EQ(ColourNameText(6), "   Brown               ");
    EXPECT_EQ(ColourNameText(9), "   Light Blue          ");
    EXPECT_EQ(ColourNameText(15), "   High Intensity White");
    // Numbers just outside 0 to 15 and a missing number share one text of the same length.
    for (std::optional<int> other :
         {std::optional<int>{16}, std::optional<int>{-1}, std::optional<int>{}}) {
        EXPECT_EQ(ColourNameText(other), "   Oops, no such color ");
    }
}

TEST(Kwpaint, ShowsTheColoursWithTheirNamesAndTheRecommendations) {
    SetupRun run;
    run.files.Write("KWOWNER.DAT", OwnerRecord(" 0 7 7 0 0"));
    run.RunDry("kwpaint", "y");
    EXPECT_EQ(run.RowAtWait(0, 25),
              Padded("Examine/Change Screen Color Defaults   Y  /  N  /  ESC   (Quit!) "));
    // Entry 0 is row 1 of the screen, and an empty text stands for a blank row.
    const std::vector<std::string> expected = {
        "  Screen Colours ",
        "",
        "         INPUT  Foreground Color :  0   Black",
        "",
        "         INPUT  Background Color :  7   White",
        "",
        "         NORMAL Foreground Color :  7   White",
        "",
        "         NORMAL Background Color :  0   Black",
        "",
        "         BORDER Color            :  0   Black",
        "",
        "",
        "RECOMMENDED   : 1. That BORDER and NORMAL background colors be identical!",
        "                2. That NORMAL background and INPUT foreground colors",
        "                   be identical.",
        "                3. That NORMAL foreground and INPUT background colors",
        "                   be identical.",
        "",
        "    NOTE : In order to see colors (other than BLACK and WHITE), you must be",
        "           using a color monitor.",
    };
    for (int row = 1; row <= static_cast<int>(expected.size()); ++row)
        EXPECT_EQ(run.Row(row), Padded(expected[row - 1])) << "row " << row;
    EXPECT_EQ(run.Row(25).substr(0, kHints.size()), kHints);
    EXPECT_EQ(run.harness.suite->Screen().CursorRow(), 3);
    // Nine blanks, the 23 characters of the label and " : " come before the value, so its first
    // cell is column 36.
    EXPECT_EQ(run.harness.suite->Screen().CursorColumn(), 36);
}

// Typing 1 over " 7" gives 17, which is no colour, so its first digit is kept and " 1" stored
// without a bell; 99 becomes " 9" in the same way. The number 15 is in range and stays whole. A
// negative number is not repaired: it rings, and the old 7 remains.
TEST(Kwpaint, AColourIsRepairedFromItsFirstDigitAndHeldToTheSixteen) {
    struct Case {
        const char* keys;  // at the normal foreground, " 7"
        const char* stored;
        const char* name;
        bool refused;
    } cases[] = {
        {"1{Enter}", " 1", "Blue", false},  // 1 over " 7" is 17
        {"99", " 9", "Light Blue", false},           {"{CtrlEnd}5{Enter}", " 5", "Magenta", false},
        {"15", "15", "High Intensity White", false}, {"{CtrlEnd}-1{Enter}", " 7", "White", true},
    };
    for (const Case& c : cases) {
        SetupRun run;
        run.files.Write("KWOWNER.DAT", OwnerRecord(" 0 7 7 0 0"));
        // The two {Enter} keys pass the input colours and stop at the normal foreground.
        run.Run("kwpaint", std::string("y{Enter}{Enter}") + c.keys + "{Esc}y");
        EXPECT_EQ(run.SetupField(setup_record::kNormalFg), c.stored) << c.keys;
        // The form is read at the wait before the last, as the last one is the final question.
        // From column 36 come two characters of number and the 23 of its name.
        EXPECT_EQ(run.RowAtEnd(1, 7).substr(35, 25),
                  FieldText(c.stored, 1, 2) + ColourNameText(std::stoi(c.stored)))
            << c.keys;
        // The name starts at offset 40: 35 for the label, two for the number and three blanks.
        // Checking it against a written name keeps the test from trusting ColourNameText alone.
        EXPECT_EQ(run.RowAtEnd(1, 7).substr(40, 20).find(c.name), 0u) << c.keys;
        EXPECT_EQ(run.Bells(), c.refused ? 1 : 0) << c.keys;
    }
}

// A background is compared with its foreground when it is entered. With input 0 on 7, a new
// background of 0 rings and 7 stays, while 1 is taken. {Enter} steps over a field: one leads to
// the input background, three to the normal background.
TEST(Kwpaint, ABackgroundEqualToItsForegroundIsRefused) {
    struct Case {
        const char* keys;
        const char* stored;
        bool refused;
    } cases[] = {
        {"{Enter}{CtrlEnd}0{Enter}{Esc}", " 0 7 7 0 0", true},  // input on itself
        {"{Enter}{CtrlEnd}1{Enter}{Esc}", " 0 1 7 0 0", false},
        {"{Enter}{Enter}{Enter}{CtrlEnd}7{Enter}{Esc}", " 0 7 7 0 0", true},  // normal
        {"{CtrlEnd}7{Enter}{Esc}", " 7 7 7 0 0", false},  // only the background is judged
    };
    for (const Case& c : cases) {
        SetupRun run;
        run.files.Write("KWOWNER.DAT", OwnerRecord(" 0 7 7 0 0"));
        run.Run("kwpaint", std::string("y") + c.keys + "y");
        EXPECT_EQ(ColourTexts(run), c.stored) << c.keys;
        EXPECT_EQ(run.Bells(), c.refused ? 1 : 0) << c.keys;
    }
}

// Each colour is typed as two characters, blank included, which fills its field and moves on. Four
// colours leave the form waiting at the border, still in the old colours.
TEST(Kwpaint, AcceptingTheBorderRedrawsTheWholeScreenInTheNewColours) {
    SetupRun run;
    run.files.Write("KWOWNER.DAT", OwnerRecord(" 0 7 7 0 0"));
    // Input white on blue, normal blue on white, border white.
    run.RunDry("kwpaint", "y 7 1 1 7");
    EXPECT_TRUE(run.harness.InColours(3, 1, 35, 7, 0)) << "the old colours until the border";
    EXPECT_EQ(run.harness.suite->Screen().Border(), 0);

    // A second run with the border added, since the first one ended with its keys. The border is
    // the last field, so the final question follows at once.
    SetupRun redrawn;
    redrawn.files.Write("KWOWNER.DAT", OwnerRecord(" 0 7 7 0 0"));
    redrawn.RunDry("kwpaint", "y 7 1 1 7 7");
    const TextScreen& screen = redrawn.harness.suite->Screen();
    EXPECT_EQ(redrawn.Row(25).substr(14, 18), "Is Entry Correct  ");
    EXPECT_EQ(screen.Border(), 7);
    for (int row = 2; row <= 22; ++row)
        EXPECT_TRUE(redrawn.harness.InColours(row, 1, 80, 1, 7)) << "row " << row;
    EXPECT_TRUE(redrawn.harness.InColours(1, 2, 16, 7, 1))
        << "the heading in the new input colours";
    EXPECT_EQ(redrawn.Row(11), Padded("         BORDER Color            :  7   White"));
    EXPECT_EQ(redrawn.Row(5), Padded("         INPUT  Background Color :  1   Blue"));
    EXPECT_EQ(redrawn.Row(14).substr(0, 15), "RECOMMENDED   :");
    // The running state already holds the new colours although the question is unanswered, so
    // leaving without a save has to take them back.
    EXPECT_EQ(SetupRun::Colours(redrawn.harness.suite->State()), (std::vector<int>{7, 1, 1, 7, 7}));
}

TEST(Kwpaint, YesSavesTheColoursAndEscLeavesTheRecordAndItsColours) {
    SetupRun saved;
    saved.files.Write("KWOWNER.DAT", OwnerRecord(" 0 7 7 0 0", "N0CALL"));
    EXPECT_EQ(saved.Run("kwpaint", "y 7 1 1 7 7y"), 0);
    // Only the colours may change in the saved record; the call sign must come through untouched.
    EXPECT_EQ(saved.SetupFile(), OwnerRecord(" 7 1 1 7 7", "N0CALL"));
    EXPECT_EQ(saved.HandedTo(), "kwhub");
    EXPECT_EQ(saved.Handed().setupCopy, saved.SetupFile());
    EXPECT_EQ(SetupRun::Colours(saved.Handed()), (std::vector<int>{7, 1, 1, 7, 7}));
    EXPECT_TRUE(saved.harness.InColours(1, 1, 80, 1, 7));

    // The two ways out without a save: {Esc} at the question, or n to walk the form again, {Esc}
    // to leave it and {Esc} at the question.
    for (const char* leave : {"{Esc}", "n{Esc}{Esc}"}) {
        SetupRun left;
        left.files.Write("KWOWNER.DAT", OwnerRecord("14 1 3 4 5"));
        left.Run("kwpaint", std::string("y 7 1 1 7 7") + leave);
        EXPECT_EQ(left.SetupFile(), OwnerRecord("14 1 3 4 5")) << leave;
        // The border was accepted in this run, so 7 1 1 7 7 was already in force. The state must
        // go back to the record's colours, and the screen's border to 5.
        EXPECT_EQ(SetupRun::Colours(left.Handed()), (std::vector<int>{14, 1, 3, 4, 5})) << leave;
        EXPECT_EQ(left.harness.suite->Screen().Border(), 5) << leave;
    }
}

// The record's normal pair is 7 on 7. Declining leaves those bytes in the file and in the copy,
// but the colours put into use are the readable 0 7 7 0 0.
TEST(Kwpaint, RefusedDialogueKeepsTheRecordAndAppliesItsColours) {
    for (const char* answer : {"n", "{Esc}"}) {
        SetupRun run;
        run.files.Write("KWOWNER.DAT", OwnerRecord(" 1 2 7 7 3"));
        EXPECT_EQ(run.Run("kwpaint", answer), 0);
        EXPECT_EQ(run.SetupFile(), OwnerRecord(" 1 2 7 7 3"));
        EXPECT_EQ(run.Handed().setupCopy, OwnerRecord(" 1 2 7 7 3"));
        EXPECT_EQ(SetupRun::Colours(run.Handed()), (std::vector<int>{0, 7, 7, 0, 0}))
            << "normal on itself";
    }
}

// The first {Enter} answers kwpaint's notice; y, {Esc} and y then belong to kwowner, which saves
// its start values. The way ends at kwhub, without a return to kwpaint.
TEST(Kwpaint, WithoutTheOwnerSetUpItGoesThroughKwownerBackToTheMenu) {
    SetupRun run;
    EXPECT_EQ(run.Run("kwpaint", "{Enter}y{Esc}y"), 0);
    EXPECT_EQ(run.RowAtWait(0, 25),
              Padded("Owner DEFAULTS must be SET-UP before setting COLORS, press  ENTER   "));
    EXPECT_EQ(run.RowAtWait(1, 25).substr(0, 37), "Examine/Change Owner/Label Defaults  ");
    EXPECT_EQ(run.harness.suite->Started(),
              (std::vector<std::string>{"caller", "kwpaint", "kwowner", "kwhub"}));
    EXPECT_EQ(run.Handed().actionCode, action_code::kFromMenu);
    EXPECT_EQ(run.SetupFile(), SetupStartRecord(1));
    EXPECT_GE(run.Bells(), 1);
    // kwowner's form says "Input Foreground" and "Normal Foreground", never "Foreground Color", so
    // a match would mean that kwpaint had shown its own form.
    for (const std::string& screen : run.harness.keys.ScreensAtWaits())
        EXPECT_EQ(screen.find("Foreground Color"), std::string::npos) << "no colour screen";
}

// A record cut to 100 bytes is treated like a missing one. The n declines kwowner, and the short
// file must then stay as it was.
TEST(Kwpaint, AFileShorterThanARecordIsNoOwnerSetUp) {
    SetupRun run;
    run.files.Write("KWOWNER.DAT", OwnerRecord().substr(0, 100));
    run.Run("kwpaint", "{Enter}n");
    EXPECT_EQ(run.RowAtWait(0, 25).substr(0, 20), "Owner DEFAULTS must ");
    EXPECT_EQ(run.HandedTo(), "kwhub");
    EXPECT_EQ(run.SetupFile(), OwnerRecord().substr(0, 100)) << "nothing written";
}

// Colours are judged one by one: "Q7" is no number and becomes 0, 16 is above the range and
// becomes 7, and -1 becomes 0, while 2 and 3 are kept. Saving the untouched form writes the
// repaired values.
TEST(Kwpaint, GarbageColoursAreShownAsTheirStartValues) {
    using namespace setup_record;
    SetupRun run;
    run.files.Write("KWOWNER.DAT", testing::RecordWith(kLength, {{kHighlightFg, "Q7"},
                                                                 {kHighlightBg, "16"},
                                                                 {kNormalFg, " 2"},
                                                                 {kNormalBg, "-1"},
                                                                 {kBorder, " 3"}}));
    run.Run("kwpaint", "y{Esc}y");
    EXPECT_EQ(run.RowAtEnd(1, 3), Padded("         INPUT  Foreground Color :  0   Black"));
    EXPECT_EQ(run.RowAtEnd(1, 5), Padded("         INPUT  Background Color :  7   White"));
    EXPECT_EQ(ColourTexts(run), " 0 7 2 0 3");
    EXPECT_EQ(SetupRun::Colours(run.Handed()), (std::vector<int>{0, 7, 2, 0, 3}));
}

// Without a caller there is no block to work from, so kwstart has to run first.
TEST(Kwpaint, StartedOnItsOwnItStartsKwstart) {
    SetupRun run;
    run.harness.Probe("kwstart");
    run.harness.Run("kwpaint");
    EXPECT_EQ(run.harness.suite->Started(), (std::vector<std::string>{"kwpaint", "kwstart"}));
}

// A layout that lost its fields, or whose fields lie at the edges of the screen and the record
// or beyond, gives a form that can still be left and saved.
// A layout without the fields a set-up program writes at fixed places (missing, or with them
// off the record or the screen) stops the program at start: it names the file, writes nothing,
// waits for nothing but the key that answers its message and goes back to the menu, where
// every other choice still works.
TEST(SetupPrograms, ALayoutThatCannotServeThemSendsTheOperatorBackToTheMenu) {
    // Layout rows that can be read, but whose fields do not serve the programs, as opposed to no
    // layout at all.
    const std::string offPlace =
        " 250  20  11  0  0  1  1  1  25  75  2 \"At the edges\"\r\n"
        " 9  2  11  0  0  1  1  1  3  70  23 \"INPUT  Foreground Color\"\r\n"
        " 11  2  11  0  0  1  1  1  40  10  23 \"Off the screen\"\r\n";
    for (auto [program, layoutFile] :
         {std::pair{"kwowner", "HAMFILE.B02"}, {"kwpaint", "HAMFILE.B03"}}) {
        // The empty text stands for a missing layout: no file is written for it, and the mapped
        // drive has none of its own.
        for (const std::string& layout : {std::string(), offPlace}) {
            SetupRun run;
            run.block.programPath = "A:";
            run.harness.MapDrive('A');
            if (!layout.empty())
                run.files.Write((std::filesystem::path("drive-A") / layoutFile).string(), layout);
            // The owner record has to be there, or kwpaint would turn to kwowner before its layout
            // mattered. It also shows later that nothing was written.
            run.files.Write("KWOWNER.DAT", OwnerRecord());
            // The single {Enter} answers the message. The program still ends with kOk, since going
            // back to the menu is an orderly end.
            EXPECT_EQ(run.Run(program, "{Enter}"), exit_status::kOk) << program << layout;
            std::string message;
            for (int row = 22; row <= 25; ++row)
                message += run.RowAtEnd(0, row);
            EXPECT_NE(message.find(std::string(program) + " cannot use the screen layout"),
                      std::string::npos)
                << program << layout;
            EXPECT_NE(message.find("for the menu."), std::string::npos) << message;
            EXPECT_EQ(run.SetupFile(), OwnerRecord()) << program << layout;
            EXPECT_EQ(run.harness.suite->Started(),
                      (std::vector<std::string>{"caller", program, "kwhub"}))
                << program << layout;
            // The menu gets kNothing here, where a set-up that was declined or saved hands it
            // kFromMenu.
            EXPECT_EQ(run.Handed().actionCode, action_code::kNothing) << program << layout;
        }
    }
}

}  // namespace
}  // namespace kestrel
