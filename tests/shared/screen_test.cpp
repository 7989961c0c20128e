/*
 * Checks the small keyboard and screen routines that the programs share. Keys reach them through
 * ctx.keyIn or as presses queued in harness.keys, and the text they edit is ctx.workText. What
 * they draw is read back from the harness by row, column and length, counted from 1, together with
 * its foreground and background colours.
 */
#include "shared/screen.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "engine/start_values.hpp"
#include "platform/keys.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

// harness is declared before ctx because ctx is initialised from harness.Start().
class ScreenRoutines : public ::testing::Test {
protected:
    ScreenRoutines() : ctx(harness.Start()) { SetStartValues(ctx.st); }

    testing::SuiteHarness harness;
    Context ctx;
};

// "{" is the character right after "z", and "\x81" lies outside ASCII. In the two-byte key the
// letter h is part of a key code, so it must not become H; the explicit length keeps its zero byte
// in the string.
TEST_F(ScreenRoutines, FoldUpperChangesOnlyTheLettersAToZ) {
    struct Case {
        std::string key, folded;
    } cases[] = {
        {"a", "A"},
        {"z", "Z"},
        {"Q", "Q"},
        {"5", "5"},
        {"{", "{"},
        {"\x81", "\x81"},
        {keys::kUp, keys::kUp},
        {std::string("\0h", 2), std::string("\0h", 2)},
        {"", ""},
    };
    for (const Case& c : cases) {
        ctx.keyIn = c.key;
        FoldUpper(ctx);
        EXPECT_EQ(ctx.keyIn, c.folded);
    }
}

// The key is folded only when it is an answer: "y" becomes "Y", but "x" stays as typed.
TEST_F(ScreenRoutines, ClassifyYesNoGivesTheAnswer) {
    struct Case {
        std::string key, keyAfter;
        std::optional<Answer> answer;
    } cases[] = {
        {"y", "Y", Answer::Yes},
        {"Y", "Y", Answer::Yes},
        {"n", "N", Answer::No},
        {"N", "N", Answer::No},
        {keys::kEsc, keys::kEsc, Answer::Esc},
        {"x", "x", std::nullopt},
        {keys::kEnter, keys::kEnter, std::nullopt},
    };
    for (const Case& c : cases) {
        ctx.keyIn = c.key;
        EXPECT_EQ(ClassifyYesNo(ctx), c.answer) << c.key;
        EXPECT_EQ(ctx.keyIn, c.keyAfter);
    }
}

TEST_F(ScreenRoutines, AskYesNoEscIgnoresOtherKeysAndEchoesTheAnswer) {
    struct Case {
        const char* script;
        Answer answer;
        const char* echo;
    } cases[] = {
        {"{Enter} {Up}{Down}{Left}{Right}qy", Answer::Yes, " YES"},
        {"{Enter}n", Answer::No, " NO"},
        {" {Esc}", Answer::Esc, " EXIT"},
    };
    for (const Case& c : cases) {
        // The whole script is queued beforehand, so the routine has to read past Enter, the arrows
        // and q to reach the answer.
        harness.keys.Press(c.script);
        ClearLine(ctx, 25);
        EXPECT_EQ(AskYesNoEsc(ctx), c.answer);
        // The echo starts in column 1, where ClearLine left the cursor. Padding to five columns
        // also shows that nothing follows a shorter echo such as " NO".
        EXPECT_EQ(harness.Text(25, 1, 5),
                  std::string(c.echo) + std::string(5 - std::strlen(c.echo), ' '));
        EXPECT_TRUE(harness.keys.Empty());
    }
}

TEST_F(ScreenRoutines, ClearLineLeavesTheCursorInColumn1) {
    PrintAt(ctx, 24, 1, std::string(80, 'x'));
    ClearLine(ctx, 24);
    EXPECT_EQ(harness.Row(24), std::string(79, ' ') + "x") << "79 blanks, not 80";
    EXPECT_EQ(ctx.screen.CursorRow(), 24);
    EXPECT_EQ(ctx.screen.CursorColumn(), 1);
    // Print takes no position, so the text landing in column 1 confirms where the cursor was left.
    Print(ctx, "next");
    EXPECT_EQ(harness.Text(24, 1, 4), "next");
}

TEST_F(ScreenRoutines, AskIsEntryCorrectStartsInColumn15) {
    AskIsEntryCorrect(ctx);
    EXPECT_EQ(harness.Row(25), std::string(14, ' ') +
                                   "Is Entry Correct   Y  /  N  /  ESC   (Quit!) " +
                                   std::string(21, ' '));
    // The text starts in column 15 and Y is its twentieth character, so Y stands in column 34 and
    // its highlight covers 33 to 35.
    EXPECT_TRUE(harness.InColours(25, 33, 3, 0, 7)) << "\" Y \" highlighted";
    EXPECT_TRUE(harness.InColours(25, 36, 3, 7, 0));
    EXPECT_TRUE(harness.InColours(25, 45, 5, 0, 7)) << "the Esc label highlighted";
}

TEST_F(ScreenRoutines, ShowOkStandsInColumns31To44) {
    PrintAt(ctx, 22, 1, "hint");
    ShowOk(ctx);
    EXPECT_EQ(harness.Row(22), std::string(80, ' '));
    EXPECT_EQ(harness.Text(25, 31, 14), " .... OK .... ");
    EXPECT_TRUE(harness.InColours(25, 31, 14, 0, 7));
    EXPECT_TRUE(harness.InColours(25, 1, 30, 7, 0));
    // Without this, whatever is printed next would come out highlighted.
    EXPECT_EQ(ctx.screen.Foreground(), 7) << "normal colours selected after it";
}

TEST_F(ScreenRoutines, ShowQuestionHintsUsesTheKeyLabels) {
    ShowQuestionHints(ctx);
    EXPECT_EQ(harness.Text(25, 1, 78),
              " SHIFT \x18   Previous Question   SHIFT \x19   Next Question   ESC  EXIT (All "
              "Done) ");
    // These ten columns are a blank, SHIFT, a blank, the arrow and two blanks.
    EXPECT_TRUE(harness.InColours(25, 1, 10, 0, 7));
}

TEST_F(ScreenRoutines, ReplaceCharAndTrimRight) {
    ctx.workText = "";
    ReplaceChar(ctx, ' ', '0');
    EXPECT_EQ(ctx.workText, "");
    // The leading blank must survive; only blanks at the end are trimmed.
    ctx.workText = " a b  ";
    ReplaceChar(ctx, 'a', 'x');
    TrimRight(ctx);
    EXPECT_EQ(ctx.workText, " x b");
    ctx.workText = "   ";
    TrimRight(ctx);
    EXPECT_EQ(ctx.workText, "");
}

TEST_F(ScreenRoutines, BellAndIsDigitKey) {
    Bell(ctx);
    EXPECT_EQ(ctx.screen.BellCount(), 1);
    // The first element names its type so that the plain braces after it can convert to it. The
    // empty key checks that no first character is assumed.
    for (auto [key, digit] : {std::pair{"7", true}, {"a", false}, {"", false}}) {
        ctx.keyIn = key;
        EXPECT_EQ(IsDigitKey(ctx), digit) << '"' << key << '"';
    }
}

// A message too long for its line takes the lines above it, broken at blanks, and is never
// cut; a short one keeps to its line.
TEST_F(ScreenRoutines, PrintLinesUpToTakesTheLinesAboveForALongText) {
    const std::string longText = "Cannot write HCONTACT.DAT: No space left on device, and " +
                                 std::string(30, 'x') + " more words that do not fit";
    // The result is the topmost line used. The text up to "and " takes 56 columns and the run of x
    // would bring it to 86, so the break falls before that run and two lines are needed, 22 and
    // 23.
    EXPECT_EQ(PrintLinesUpTo(ctx, 23, longText), 22);
    EXPECT_EQ(harness.Text(22, 1, 56), "Cannot write HCONTACT.DAT: No space left on device, and ");
    EXPECT_EQ(harness.Text(23, 1, 58), std::string(30, 'x') + " more words that do not fit ");
    EXPECT_EQ(PrintLinesUpTo(ctx, 25, "short"), 25);
    EXPECT_EQ(harness.Text(25, 1, 6), "short ");
    // A word with no blank to break at is split at the width: 100 characters give 79 and 21.
    EXPECT_EQ(BreakIntoLines(std::string(100, 'y'), 79),
              (std::vector<std::string>{std::string(79, 'y'), std::string(21, 'y')}));
    // An empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(BreakIntoLines("", 79).empty());
}

}  // namespace
}  // namespace kestrel
