/*
 * Runs kwowner with scripted keys and checks what it leaves behind: the bytes of KWOWNER.DAT, the
 * screen, the bells, the program started next and the block handed to it. A typical script is y to
 * the opening question, the form's fields, {Esc} to leave the form and y to save. Files and block
 * values must be prepared before the run, since the program reads them at its start. RowAtWait
 * counts the waits for a key from the first, and RowAtEnd counts them back from the last, 0 in
 * both cases being the outermost.
 */
#include "setup/kwowner.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/file_replace.hpp"
#include "setup_harness.hpp"
#include "shared/setup_record.hpp"
#include "support/fault_injection.hpp"
#include "support/write_refusal.hpp"

namespace kestrel {
namespace {

using testing::OwnerRecord;
using testing::RecordWith;
using testing::SetupRun;

// From the first field of the set-up form to the label height: the seven owner fields.
const std::string kToHeight = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
const std::string kHints = " SHIFT \x18   Previous Question   SHIFT \x19  ";

// Fills a row to the screen's 80 columns. The text must not be longer: 80 - size is unsigned, so
// 81 characters would wrap to a huge count and the string constructor would throw.
std::string Padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

// No file exists at the start, so whatever is saved comes from the program's own start values.
TEST(Kwowner, AnEmptySetUpFileSavedUnchangedHoldsTheStartValuesAndBlanksElsewhere) {
    using namespace setup_record;
    SetupRun run;
    EXPECT_EQ(run.Run("kwowner", "y{Esc}y"), 0);
    // Numbers stand right-aligned in their fields: the height is " 8" in two characters, the width
    // " 33" in three. The whole record is compared, so a stray byte in a field not listed here
    // fails too.
    const std::string expected = RecordWith(kLength, {{kHighlightFg, " 0"},
                                                      {kHighlightBg, " 7"},
                                                      {kNormalFg, " 7"},
                                                      {kNormalBg, " 0"},
                                                      {kBorder, " 0"},
                                                      {kLabelHeight, " 8"},
                                                      {kLabelWidth, " 33"},
                                                      {kLabelFirstLine, " 1"},
                                                      {kLabelMargin, "  5"}});
    EXPECT_EQ(run.SetupFile(), expected);
    EXPECT_EQ(run.HandedTo(), "kwhub");
    EXPECT_EQ(run.Handed().setupCopy, expected);
    // The order is highlight foreground and background, normal foreground and background, then
    // border, as in the record.
    EXPECT_EQ(SetupRun::Colours(run.Handed()), (std::vector<int>{0, 7, 7, 0, 0}));
    EXPECT_EQ(run.Handed().actionCode, action_code::kFromMenu);
}

// The keys run out after the y, so the form is still open at its first field when the rows are
// read.
TEST(Kwowner, ShowsTheQuestionThenTheFormWithItsValuesAndTheQuestionHints) {
    SetupRun run;
    run.files.Write("KWOWNER.DAT", OwnerRecord(" 0 7 7 0 0", "N0CALL"));
    run.RunDry("kwowner", "y");
    EXPECT_EQ(run.RowAtWait(0, 25),
              Padded("Examine/Change Owner/Label Defaults   Y  /  N  /  ESC   (Quit!) "));
    EXPECT_EQ(run.Row(1), Padded("  Owner and Label Set-Up "));
    EXPECT_EQ(run.Row(3), Padded(" Call Sign            : N0CALL"));
    EXPECT_EQ(run.Row(13),
              Padded(" Height (lines)       :  8             First Printed Line :  1"));
    EXPECT_EQ(run.Row(14),
              Padded(" Width (characters)   :  33            Left Margin        :   5"));
    EXPECT_EQ(run.Row(17),
              Padded(" Input Foreground     :  0             Normal Foreground  :  7"));
    EXPECT_EQ(run.Row(25).substr(0, kHints.size()), kHints);
    // The label, colon and blank take 24 columns, so the call sign starts at column 25 and fills
    // six cells, in the highlight pair 0 on 7 of the record.
    EXPECT_TRUE(run.harness.InColours(3, 25, 6, 0, 7)) << "the field being edited is highlighted";
    EXPECT_EQ(run.harness.suite->Screen().CursorRow(), 3);
    EXPECT_EQ(run.harness.suite->Screen().CursorColumn(), 25);
}

// Tries each limit from both sides: height 6 to 25, width 30 to 132, first line from 1 to the
// height, and margin from 0 to four below the width, 29 for the starting width of 33 and 128 for
// 132. A refused value rings once and leaves the old one in the record.
TEST(Kwowner, TheLabelSettingsAreHeldToTheLabelAtTheirLimits) {
    using namespace setup_record;
    struct Case {
        // A number that fills its field moves on without {Enter}, so in "12{Enter}12" the height
        // takes 12, {Enter} passes the width and the second 12 is the first line. {CtrlEnd} clears
        // the field for a shorter number. An accepted margin is the last field and ends the form
        // by itself, which is why those rows have no {Esc}.
        std::string keys;  // from the label height to the end of the walk
        FieldSpan span;
        const char* stored;
        bool refused;
    } cases[] = {
        {"{CtrlEnd}5{Enter}{Esc}", kLabelHeight, " 8", true},
        {"26{Esc}", kLabelHeight, " 8", true},
        {"{CtrlEnd}6{Enter}{Esc}", kLabelHeight, " 6", false},
        {"25{Esc}", kLabelHeight, "25", false},
        {"{Enter}{CtrlEnd}29{Enter}{Esc}", kLabelWidth, " 33", true},
        {"{Enter}133{Esc}", kLabelWidth, " 33", true},
        {"{Enter}{CtrlEnd}30{Enter}{Esc}", kLabelWidth, " 30", false},
        {"{Enter}132{Esc}", kLabelWidth, "132", false},
        {"{Enter}{Enter}{CtrlEnd}9{Enter}{Esc}", kLabelFirstLine, " 1", true},
        {"{Enter}{Enter}{CtrlEnd}0{Enter}{Esc}", kLabelFirstLine, " 1", true},
        {"{Enter}{Enter}{CtrlEnd}8{Enter}{Esc}", kLabelFirstLine, " 8", false},
        {"12{Enter}12{Esc}", kLabelFirstLine, "12", false},  // within the height just typed
        {"{Enter}{Enter}{Enter}{CtrlEnd}30{Enter}{Esc}", kLabelMargin, "  5", true},
        {"{Enter}{Enter}{Enter}{CtrlEnd}-3{Enter}{Esc}", kLabelMargin, "  5", true},
        {"{Enter}{Enter}{Enter}{CtrlEnd}29{Enter}", kLabelMargin, " 29", false},
        {"{Enter}{Enter}{Enter}{CtrlEnd}0{Enter}", kLabelMargin, "  0", false},
        {"{Enter}132{Enter}128", kLabelMargin, "128", false},  // within the new width
    };
    for (const Case& c : cases) {
        SetupRun run;
        EXPECT_EQ(run.Run("kwowner", "y" + kToHeight + c.keys + "y"), 0) << c.keys;
        EXPECT_EQ(run.SetupField(c.span), c.stored) << c.keys;
        // The count is exact: a second bell would mean that a later key of the script was refused
        // as well.
        EXPECT_EQ(run.Bells(), c.refused ? 1 : 0) << c.keys;
    }
}

// Both ways of declining must act alike. The first printed line handed on is 2 here, although a
// form saved unchanged stores 1, so the two start records must not be merged.
TEST(Kwowner, ARefusedDialogueWritesNothingAndPassesOnTheStartValuesWithLineTwo) {
    for (const char* answer : {"n", "{Esc}"}) {
        SetupRun run;
        EXPECT_EQ(run.Run("kwowner", answer), 0) << answer;
        EXPECT_EQ(run.SetupFile(), "") << answer;
        EXPECT_EQ(run.HandedTo(), "kwhub") << answer;
        EXPECT_EQ(run.Handed().setupCopy, SetupStartRecord(2)) << answer;
        EXPECT_EQ(FieldText(run.Handed().setupCopy, setup_record::kLabelFirstLine), " 2");
        // The work record is handed on next to the set-up copy and must hold the same values.
        EXPECT_EQ(run.Handed().recordWork, SetupStartRecord(2)) << answer;
    }
}

// The action code the program was started with decides where it goes: kFromMenu leads to kwhub,
// the other codes here to kwdesk. It is handed on unchanged, whether the form was declined, saved
// or never asked for.
TEST(Kwowner, ReturnsToTheMenuFromTheMenuAndToTheLogbookOtherwise) {
    struct Case {
        std::int16_t action;
        bool setUp;
        const char* keys;
        const char* to;
    } cases[] = {
        {action_code::kFromMenu, true, "n", "kwhub"},  // the question is always asked
        {action_code::kFromMenu, false, "n", "kwhub"},
        {action_code::kNothing, true, "", "kwdesk"},  // set up: no question
        {action_code::kNothing, false, "n", "kwdesk"},
        {action_code::kTotals, false, "y{Esc}y", "kwdesk"},
    };
    for (const Case& c : cases) {
        SetupRun run;
        if (c.setUp) run.files.Write("KWOWNER.DAT", OwnerRecord());
        run.block.actionCode = c.action;
        EXPECT_EQ(run.Run("kwowner", c.keys), 0) << c.action << c.keys;
        EXPECT_EQ(run.HandedTo(), c.to) << c.action << c.keys;
        EXPECT_EQ(run.Handed().actionCode, c.action);
        EXPECT_EQ(run.Row(25).substr(30, 14), " .... OK .... ");
    }
}

// Text left on the screen by the caller must be gone by the first wait, when the question is
// shown.
TEST(Kwowner, NotSetUpAndNotFromTheMenuAsksOnAClearedScreen) {
    SetupRun run;
    run.block.actionCode = action_code::kNothing;
    run.harness.suite->Screen().Write("left by the caller");
    run.Run("kwowner", "n");
    EXPECT_EQ(run.RowAtWait(0, 1), Padded(""));
    EXPECT_EQ(run.RowAtWait(0, 25).substr(0, 37), "Examine/Change Owner/Label Defaults  ");
}

// With the owner set up and no start from the menu, the program takes the colours and goes on
// without a key. If either pair has equal foreground and background, all five colours fall back: "
// 1 2 7 7 3" becomes 0 7 7 0 0, losing its readable highlight pair and its border 3 as well.
TEST(Kwowner, ColoursOfTheRecordAreTakenUnlessAPairHidesItsText) {
    struct Case {
        const char* colours;
        std::vector<int> taken;
    } cases[] = {
        {"14 1 3 4 5", {14, 1, 3, 4, 5}},
        {" 1 2 7 7 3", {0, 7, 7, 0, 0}},  // normal on itself
        {" 4 4 3 1 3", {0, 7, 7, 0, 0}},  // highlight on itself
    };
    for (const Case& c : cases) {
        SetupRun run;
        run.block.actionCode = action_code::kNothing;
        run.files.Write("KWOWNER.DAT", OwnerRecord(c.colours));
        run.Run("kwowner", "");
        EXPECT_EQ(SetupRun::Colours(run.Handed()), c.taken) << c.colours;
        EXPECT_EQ(run.harness.suite->Screen().Border(), c.taken[4]) << c.colours;
        EXPECT_TRUE(run.harness.InColours(1, 1, 80, c.taken[2], c.taken[3])) << c.colours;
    }
}

// N0CALL fills the call field, {Esc} ends the form and n sends the operator through it again. The
// typed call must survive that second walk, yet {Esc} at the question drops it from both the file
// and the copy handed on.
TEST(Kwowner, NoAtIsEntryCorrectWalksAgainWithTheEditsAndEscWritesNothing) {
    const std::string before = OwnerRecord(" 0 7 7 0 0", "XQ0Z");
    SetupRun left;
    left.files.Write("KWOWNER.DAT", before);
    left.Run("kwowner", "yN0CALL{Esc}n{Esc}{Esc}");
    EXPECT_EQ(left.RowAtEnd(1, 3), Padded(" Call Sign            : N0CALL")) << "walked again";
    EXPECT_EQ(left.RowAtEnd(1, 25).substr(0, kHints.size()), kHints);
    EXPECT_EQ(left.SetupFile(), before);
    EXPECT_EQ(left.Handed().setupCopy, before);

    // The same walk, but with y at the end: the edit made before the n is what gets saved.
    SetupRun saved;
    saved.files.Write("KWOWNER.DAT", before);
    saved.Run("kwowner", "yN0CALL{Esc}n{Esc}y");
    EXPECT_EQ(saved.SetupField(setup_record::kOwnerCall), "N0CALL");
    EXPECT_EQ(saved.Handed().setupCopy, saved.SetupFile());
}

TEST(Kwowner, AFailedWriteIsReportedAndTheOldRecordStays) {
    const std::string before = OwnerRecord(" 0 7 7 0 0", "XQ0Z");
    SetupRun run;
    run.files.Write("KWOWNER.DAT", before);
    // Where the new record would go is taken by a folder: the save cannot be made.
    std::filesystem::create_directory(ReplacementPath(run.files.Path("KWOWNER.DAT")));
    // The y tries the save, {Enter} answers the notice of its failure and {Esc} leaves the
    // question, which is asked again.
    run.Run("kwowner", "yN0CALL{Esc}y{Enter}{Esc}");
    EXPECT_EQ(run.RowAtEnd(1, 25),
              Padded("Not saved: cannot save KWOWNER.DAT: Is a directory, press  ENTER   "));
    EXPECT_EQ(run.RowAtEnd(0, 25).substr(14, 18), "Is Entry Correct  ") << "asked again";
    EXPECT_EQ(run.SetupFile(), before);
    // The copy handed on must match the file, so an edit that was not saved may not travel to the
    // next program.
    EXPECT_EQ(run.Handed().setupCopy, before);
    EXPECT_EQ(run.Bells(), 1);
}

// A read-only set-up file or folder: the set-up is shown and typed, and the save refused with a
// word that the logbook is read-only; the record stays as it was.
TEST(Kwowner, AReadOnlyLogbookRefusesTheSaveAndSaysWhy) {
    const std::string before = OwnerRecord(" 0 7 7 0 0", "XQ0Z");
    for (bool folder : {false, true}) {
        SetupRun run;
        run.files.Write("KWOWNER.DAT", before);
        {
            // The refusal lasts for the run alone. EROFS stands for a read-only folder and EACCES
            // for a read-only file, and both must lead to the same words.
            testing::WriteRefused refused(
                folder ? run.harness.folder.Path() : run.files.Path("KWOWNER.DAT"),
                folder ? EROFS : EACCES);
            run.Run("kwowner", "yN0CALL{Esc}y{Enter}{Esc}");
        }
        std::string shown;
        for (int row = 22; row <= 25; ++row)
            shown += run.RowAtEnd(1, row);
        EXPECT_NE(shown.find("Not saved: the logbook is read-only: cannot write "),
                  std::string::npos)
            << shown;
        EXPECT_EQ(run.SetupFile(), before) << folder;
        // A refused save must not leave a half-made replacement file in the logbook's folder.
        EXPECT_EQ(testing::FilesNamedWith(run.harness.folder.Path(), ".kestrel-"),
                  std::vector<std::string>{});
    }
}

// A record saved in a folder that cannot be forced out is saved, and the operator told that a
// power cut may yet undo it.
TEST(Kwowner, ASaveAPowerCutMayUndoIsToldAndKept) {
    SetupRun run;
    run.files.Write("KWOWNER.DAT", OwnerRecord(" 0 7 7 0 0", "XQ0Z"));
    {
        // Only the sync of the folder fails; the new record itself is already in place.
        testing::FolderSyncFailure failing;
        // There is no {Esc} after the {Enter}: this save counts as done, so the question does not
        // come back and the notice is the last wait.
        run.Run("kwowner", "yN0CALL{Esc}y{Enter}");
    }
    std::string shown;
    for (int row = 22; row <= 25; ++row) {
        std::string line = run.RowAtEnd(0, row);
        // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole row is
        // erased and then skipped. Joining the rest with single blanks makes the check independent
        // of where the notice was broken.
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) shown += (shown.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(shown,
              "KWOWNER.DAT is saved, but its folder could not be forced out to the disk "
              "(Input/output error): a power cut may yet undo the change, press  ENTER");
    EXPECT_EQ(run.SetupField(setup_record::kOwnerCall), "N0CALL");
    EXPECT_EQ(run.Handed().setupCopy, run.SetupFile());
}

// A reason too long for line 25 is shown whole over the lines above it, which are cleared again
// when the operator goes on.
TEST(Kwowner, ALongReasonForAFailedWriteIsShownWhole) {
    const std::string before = OwnerRecord(" 0 7 7 0 0", "XQ0Z");
    SetupRun run;
    const std::string kept = "the-set-up-record-of-the-station-kept-under-a-long-name.dat";
    run.files.Write(kept, before);
    // KWOWNER.DAT is a link to the long name. The save follows it, so the folder that blocks the
    // save stands at the replacement path of the target, and the notice names the target.
    std::filesystem::create_symlink(run.files.Path(kept), run.files.Path("KWOWNER.DAT"));
    std::filesystem::create_directory(ReplacementPath(run.files.Path(kept)));
    run.Run("kwowner", "yN0CALL{Esc}y{Enter}{Esc}");
    std::string shown;  // the lines of the notice, each without its trailing blanks
    for (int row = 22; row <= 25; ++row) {
        std::string line = run.RowAtEnd(1, row);
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) shown += (shown.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(shown, "Not saved: cannot save " + kept + ": Is a directory, press  ENTER");
    for (int row = 22; row <= 24; ++row)
        EXPECT_EQ(run.RowAtEnd(0, row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(run.RowAtEnd(0, 25).substr(14, 18), "Is Entry Correct  ");
    EXPECT_EQ(run.files.Read(kept), before);
}

// Each bad field is replaced on its own and its sound neighbours are kept: "AB" becomes 0 and "99"
// becomes 7, but the normal background stays 1. This differs from a pair that hides its text,
// where all five colours fall back together.
TEST(Kwowner, GarbageSettingsAreShownAndSavedAsTheirStartValues) {
    using namespace setup_record;
    SetupRun run;
    run.files.Write("KWOWNER.DAT", RecordWith(kLength, {{kHighlightFg, "AB"},
                                                        {kHighlightBg, "99"},
                                                        {kNormalFg, " 7"},
                                                        {kNormalBg, " 1"},
                                                        {kBorder, std::string(2, '\0')},
                                                        {kOwnerCall, "XQ0Z"},
                                                        {kLabelHeight, "x8"},
                                                        {kLabelWidth, "999"},
                                                        {kLabelFirstLine, " 3"},
                                                        {kLabelMargin, "-12"}}));
    run.Run("kwowner", "y{Esc}y");
    EXPECT_EQ(run.RowAtEnd(1, 17).substr(0, 28), " Input Foreground     :  0  ");
    EXPECT_EQ(run.SetupField({9, 10}), " 0 7 7 1 0");
    // The ten characters are height " 8", width " 33", first line " 3" and margin "  5". Only the
    // first line was readable in the file; the others are start values.
    EXPECT_EQ(run.SetupField({112, 10}), " 8 33 3  5");
    EXPECT_EQ(run.SetupField(kOwnerCall), "XQ0Z  ");
    EXPECT_EQ(SetupRun::Colours(run.Handed()), (std::vector<int>{0, 7, 7, 1, 0}));
}

// Data and program share drive A, so the diskettes must be changed twice: the data diskette is
// asked for before the question and the program diskette before the next program is started.
TEST(Kwowner, AsksForTheDataDisketteAndThenForTheProgramDiskette) {
    SetupRun run;
    run.block.dataPath = "A:";
    run.block.programPath = "A:";
    const std::filesystem::path drive = run.harness.MapDrive('A');
    // With the program path on A:, the form's layout is looked for on the mapped drive and has to
    // be put there first.
    std::filesystem::copy_file(testing::SuiteHarness::LayoutDirectory() / "HAMFILE.B02",
                               drive / "HAMFILE.B02");
    run.Run("kwowner", "{Enter}n{Enter}");
    EXPECT_EQ(run.RowAtWait(0, 25).substr(0, 31), "Insert  DATA  diskette into Dri");
    EXPECT_EQ(run.RowAtWait(1, 25).substr(0, 35), "Examine/Change Owner/Label Defaults");
    EXPECT_EQ(run.RowAtWait(2, 25).substr(0, 34), "Insert  PROGRAM  diskette into Dri");
    EXPECT_EQ(run.HandedTo(), "kwhub");
}

// Started through the harness directly, the program has no caller and no block handed to it. It
// must give way to kwstart and not create a set-up file.
TEST(Kwowner, StartedOnItsOwnItStartsKwstart) {
    SetupRun run;
    run.harness.Probe("kwstart");
    run.harness.Run("kwowner");
    EXPECT_EQ(run.harness.suite->Started(), (std::vector<std::string>{"kwowner", "kwstart"}));
    EXPECT_FALSE(std::filesystem::exists(run.files.Path("KWOWNER.DAT")));
}

}  // namespace
}  // namespace kestrel
