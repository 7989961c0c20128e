/*
 * Runs kwstart under the suite runner with scripted keys and checks the screen recorded at each
 * key wait, the pauses counted by the clock and the shared block that reaches a probe named
 * kwdesk. Keys and the DATAPROG file must be in place before the run, which goes through to its
 * end in one call. A cold start begins at kwstart itself; a warm one goes through a small helper
 * program that hands its own block over. The last two tests use such a helper to name a program
 * the suite does not hold.
 */
#include "startup/kwstart.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/start_values.hpp"
#include "platform/exit_status.hpp"
#include "platform/keys.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

using testing::SuiteHarness;

// Row r (1-based) of a screen recorded at a key wait.
std::string RowOf(const std::string& screen, int row) {
    // Each recorded row is 80 characters and one separator, so row 25 begins at offset 24 * 81 =
    // 1944.
    return screen.substr((row - 1) * 81, 80);
}

bool IsOpeningScreen(const std::string& screen) {
    // Searching backwards from position 0 can match only at the start of the row, so this is a
    // prefix test.
    return RowOf(screen, 1).rfind(" XQ0Z's Logbook ", 0) == 0 &&
           RowOf(screen, 1).substr(69, 8) == "06-01-89";
}

bool IsHelpScreen(const std::string& screen, const std::string& title) {
    return RowOf(screen, 1).rfind("General Information : " + title, 0) == 0;
}

class Kwstart : public ::testing::Test {
protected:
    Kwstart() { harness.Probe("kwdesk"); }

    void WriteDataprog(const std::string& content) {
        // Binary mode keeps the line ends as given. Opening truncates what an earlier case wrote,
        // and the temporary stream closes at the end of the statement, so the content is on disk
        // before the run.
        std::ofstream(harness.folder.Path() / "DATAPROG", std::ios::binary) << content;
    }

    // Starts kwstart with the block a warm start from kwdesk's help command leaves.
    void RunWarm(SharedState& sent) {
        // The start values go in first, since they would overwrite the fields below. Those then
        // differ from a cold start, such as 14 for the highlight colour instead of 0, so that a
        // reset by kwstart shows.
        SetStartValues(sent);
        sent.actionCode = 216;
        sent.dataPath = "B:";
        sent.highlightFg = 14;
        sent.border = 3;
        sent.modeLetter = "E";
        // The block is captured by reference, so the caller's variable must live until the run
        // ends; the caller can then compare it with what arrived.
        harness.suite->Register("helpcaller", [&sent](Context& ctx) {
            ctx.st = sent;
            return HandOver(ctx.st, "kwstart");
        });
        harness.Run("helpcaller");
    }

    const std::vector<std::string>& Waits() { return harness.keys.ScreensAtWaits(); }

    SuiteHarness harness;
};

// Only the first field of the first line counts: its first letter gives the data drive, its second
// the program drive, in either case. Thus "   hax,more" gives H: and A:, with the leading blanks
// and the x ignored, while the quoted "d e, f" has a blank in second place and gives no program
// drive. I, Y and Z yield an empty path here, though H is taken.
TEST_F(Kwstart, PathFileGivesTheDataAndProgramDrives) {
    struct Case {
        const char* content;
        const char* dataPath;
        const char* programPath;
    } cases[] = {
        {"ba\r\n", "B:", "A:"},
        {"C\r\n", "C:", ""},
        {"ZY\r\n", "", ""},
        {"", "", ""},
        {",B\r\n", "", ""},
        {"\r\nBA\r\n", "", ""},
        {"   hax,more\r\n", "H:", "A:"},
        {"\"d e, f\"\r\n", "D:", ""},
        {"bI", "B:", ""},
    };
    for (const Case& c : cases) {
        WriteDataprog(c.content);
        harness.keys.Press("{Esc}");
        harness.Run("kwstart");
        EXPECT_EQ(harness.Probed("kwdesk").dataPath, c.dataPath) << c.content;
        EXPECT_EQ(harness.Probed("kwdesk").programPath, c.programPath) << c.content;
    }
}

TEST_F(Kwstart, NoPathFileGivesEmptyPathsWithoutAMessage) {
    harness.keys.Press("{Esc}");
    harness.Run("kwstart");
    EXPECT_EQ(harness.Probed("kwdesk").dataPath, "");
    EXPECT_EQ(harness.Probed("kwdesk").programPath, "");
    EXPECT_EQ(Waits().size(), 1u) << "only the opening prompt waited for a key";
}

TEST_F(Kwstart, ColdStartSetsExactlyTheStartValues) {
    harness.keys.Press("{Esc}");
    harness.Run("kwstart");
    // Fields not named below keep their defaults, and the whole block is compared, so a start
    // value added to kwstart must be added here too. Both paths stay empty because no DATAPROG is
    // written.
    SharedState expected;
    expected.fieldCount = 35;
    expected.fileSelector = 14;
    expected.highestFileNumber = 6;
    expected.layoutBaseName = "HAMFILE.B";
    expected.autoAdvance = "Y";
    expected.recordWork = std::string(255, ' ');
    expected.highlightFg = 0;
    expected.highlightBg = 7;
    expected.normalFg = 7;
    expected.normalBg = 0;
    expected.escKey = "\x1b";
    // The explicit length is needed: these keys begin with a zero byte, at which a plain C string
    // would end.
    expected.upKey = std::string("\0H", 2);
    expected.downKey = std::string("\0P", 2);
    expected.leftKey = std::string("\0K", 2);
    expected.rightKey = std::string("\0M", 2);
    expected.insertKey = std::string("\0R", 2);
    expected.deleteKey = std::string("\0S", 2);
    expected.endKey = std::string("\0O", 2);
    expected.ctrlEndKey = std::string("\0u", 2);
    expected.homeKey = std::string("\0G", 2);
    expected.backspaceKey = "\b";
    expected.enterKey = "\r";
    expected.blankKey = " ";
    expected.lowestTyped = "\x1c";
    expected.highestTyped = "z";
    expected.upKeyLabel = " SHIFT \x18  ";
    expected.downKeyLabel = " SHIFT \x19  ";
    expected.escKeyLabel = " ESC ";
    EXPECT_TRUE(harness.Probed("kwdesk") == expected);
}

TEST_F(Kwstart, EscAtTheOpeningPromptGoesStraightToTheHandOver) {
    harness.keys.Press("{Esc}");
    harness.Run("kwstart");
    ASSERT_EQ(Waits().size(), 1u);
    EXPECT_TRUE(IsOpeningScreen(Waits()[0]));
    EXPECT_EQ(RowOf(Waits()[0], 25).substr(0, 72),
              "Press  ENTER  to view help screens,  press  ESC  to skip " + std::string(15, ' '));
    EXPECT_TRUE(harness.InColours(1, 1, 16, 0, 7)) << "the title highlighted";
    // This reads the screen as the run left it, not one recorded at a wait. Thirty blanks put the
    // 14 characters of the answer in columns 31 to 44, the span whose colours are checked next.
    EXPECT_EQ(harness.Text(25, 1, 44), std::string(30, ' ') + " .... OK .... ");
    EXPECT_TRUE(harness.InColours(25, 31, 14, 0, 7));
    EXPECT_EQ(harness.suite->Started(), (std::vector<std::string>{"kwstart", "kwdesk"}));
    EXPECT_EQ(harness.Probed("kwdesk").actionCode, 0);
    EXPECT_GE(harness.suite->Screen().BellCount(), 1);
    EXPECT_EQ(harness.clock.Pauses(), 4) << "three groups of notices and one more pause";
}

// A key typed while the opening screen pauses ends that pause and the ones after it; the screen
// is then shown whole, and the key is dropped: the prompt waits for a key of its own.
TEST_F(Kwstart, AKeyDuringAPauseOfTheOpeningScreenPassesItAndIsDropped) {
    // A key queued with Press does not cut a pause short, as the four full pauses in the test
    // above show; TypeAhead makes the Enter available to the first pause.
    harness.keys.TypeAhead("{Enter}");
    harness.keys.Press("{Esc}");
    harness.Run("kwstart");
    EXPECT_EQ(harness.clock.Pauses(), 1) << "the first pause ended, the others not begun";
    ASSERT_EQ(Waits().size(), 1u) << "the Enter did not answer the prompt";
    EXPECT_TRUE(IsOpeningScreen(Waits()[0]));
    EXPECT_EQ(RowOf(Waits()[0], 15).substr(9, 21), "and of the main menu.") << "shown whole";
    EXPECT_EQ(harness.suite->Started(), (std::vector<std::string>{"kwstart", "kwdesk"}));
}

TEST_F(Kwstart, ColdStartWalksTheTenHelpScreensAndTheEndPrompt) {
    // Twelve keys for twelve waits: Enter at the opening prompt, ten ordinary characters that each
    // pass one help screen, and Enter at the end prompt.
    harness.keys.Press("{Enter}xyz1234567{Enter}");
    harness.Run("kwstart");
    ASSERT_EQ(Waits().size(), 12u);
    const char* titles[] = {" CQ ENTRY MENU OPTIONS ",
                            " MORE CQ MENU OPTIONS ",
                            " B for BROWSE ",
                            " ADD/CHANGE ",
                            " CURSOR CONTROL  (with NUM LOCK off) ",
                            " DEFAULT RECORD ",
                            " TIME OPTIONS ",
                            " 10-10 OPTIONS ",
                            " Misc 10-10/Logbook Report Selection ",
                            " Print Worked ALL States Report "};
    for (int screen = 0; screen < 10; ++screen) {
        EXPECT_TRUE(IsHelpScreen(Waits()[screen + 1], titles[screen])) << screen + 1;
        EXPECT_EQ(RowOf(Waits()[screen + 1], 2), std::string(80, ' '));
    }
    EXPECT_EQ(RowOf(Waits()[10], 25).substr(0, 79),
              "Press  ENTER  to continue,           press  ESC  to skip rest of messages " +
                  std::string(5, ' '));
    EXPECT_TRUE(IsHelpScreen(Waits()[11], titles[9]));
    EXPECT_EQ(RowOf(Waits()[11], 25).substr(0, 70),
              "End of messages, Press  ENTER  to run  XQ0Z's Logbook  else press  \x18 " +
                  std::string(1, ' '));
    EXPECT_TRUE(harness.WasProbed("kwdesk"));
}

TEST_F(Kwstart, UpStepsBackAndUpOnScreen1ShowsTheOpeningScreenAfterAColdStart) {
    // The keys lead from the opening screen to screen 1, to screen 2, back to 1, back to the
    // opening screen, and out.
    harness.keys.Press("{Enter}{Enter}{Up}{Up}{Esc}");
    harness.Run("kwstart");
    ASSERT_EQ(Waits().size(), 5u);
    EXPECT_TRUE(IsOpeningScreen(Waits()[0]));
    EXPECT_TRUE(IsHelpScreen(Waits()[1], " CQ ENTRY MENU OPTIONS "));
    EXPECT_TRUE(IsHelpScreen(Waits()[2], " MORE CQ MENU OPTIONS "));
    EXPECT_TRUE(IsHelpScreen(Waits()[3], " CQ ENTRY MENU OPTIONS "));
    EXPECT_TRUE(IsOpeningScreen(Waits()[4]));
    EXPECT_EQ(harness.clock.Pauses(), 8) << "the opening screen again, with its pauses";
}

TEST_F(Kwstart, UpAtTheEndPromptShowsScreen9) {
    // The first Enter leaves the opening screen and ten more pass the help screens, so Up is the
    // twelfth key and answers the end prompt. Screen 10 is still showing there, so one step back
    // is screen 9.
    harness.keys.Press(
        "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
        "{Enter}{Up}{Esc}");
    harness.Run("kwstart");
    ASSERT_EQ(Waits().size(), 13u);
    EXPECT_TRUE(IsHelpScreen(Waits()[12], " Misc 10-10/Logbook Report Selection "));
}

TEST_F(Kwstart, AWarmStartShowsHelpOnlyAndChangesNoStartValue) {
    // These drives differ from the block's own, so applying the file on a warm start would break
    // the comparison below.
    WriteDataprog("CD\r\n");
    harness.keys.Press("{Up}{Esc}");
    SharedState sent;
    RunWarm(sent);
    ASSERT_EQ(Waits().size(), 2u);
    EXPECT_TRUE(IsHelpScreen(Waits()[0], " CQ ENTRY MENU OPTIONS "));
    EXPECT_TRUE(IsHelpScreen(Waits()[1], " CQ ENTRY MENU OPTIONS ")) << "Up on screen 1: screen 1";
    EXPECT_TRUE(harness.Probed("kwdesk") == sent) << "the block arrives unchanged, 216 kept";
    EXPECT_EQ(harness.clock.Pauses(), 0);
}

TEST_F(Kwstart, HandsOverToTheProgramPath) {
    WriteDataprog("AB");
    harness.MapDrive('B');
    // Registered with its drive, apart from the fixture's probe, which has the plain name.
    harness.suite->Register("B:kwdesk", [](Context&) { return EndRun(0); });
    harness.keys.Press("{Esc}");
    harness.Run("kwstart");
    EXPECT_EQ(harness.suite->Started().back(), "kwdesk");
}

TEST_F(Kwstart, AHandOverToAProgramOutsideTheSuiteIsToldAndLeadsBackToTheMenu) {
    harness.Probe("kwhub");
    harness.suite->Register("helpcaller", [](Context& ctx) {
        SetStartValues(ctx.st);
        ctx.st.actionCode = action_code::kFromMenu;
        return HandOver(ctx.st, "kwstates");
    });
    harness.keys.Press("x");
    EXPECT_EQ(harness.Run("helpcaller"), 0);
    EXPECT_EQ(harness.Text(25, 1, 76),
              "Cannot start kwstates: it is not part of Kestrel.  Press a key for the menu.");
    EXPECT_TRUE(harness.keys.Empty());
    // The helper sent kFromMenu; the menu must receive a cleared action code instead.
    EXPECT_EQ(harness.Probed("kwhub").actionCode, action_code::kNothing);
}

TEST_F(Kwstart, AHandOverOutsideTheSuiteEndsTheRunWhenTheMenuCannotTakeOver) {
    SuiteHarness bare;
    // The new suite holds only what is registered next, so there is no kwhub to fall back on. It
    // is built from the old suite's machine before the assignment destroys the old suite.
    bare.suite = std::make_unique<Suite>(bare.suite->Machine());
    bare.suite->Register("helpcaller", [](Context& ctx) { return HandOver(ctx.st, "kwstates"); });
    bare.keys.Press("x");
    EXPECT_EQ(bare.Run("helpcaller"), exit_status::kNotInSuite);
    // The comparison ends at column 54, within the word Press, so the wording after it is not
    // checked.
    EXPECT_EQ(bare.Text(25, 1, 54), "Cannot start kwstates: it is not part of Kestrel.  Pre");
}

}  // namespace
}  // namespace kestrel
