/*
 * Drives the main menu with scripted keys and checks what it leaves on the screen, in the data
 * files and in the block it hands on. In all tests but the last, a small program named caller puts
 * a prepared block in its context and hands over to kwhub; the last starts kwhub with nothing
 * before it. Where a choice leads to another program, a probe registered under that program's name
 * keeps the block it receives. Keys are queued before the run starts, and the harness records the
 * screen at each key wait, so a test can look back at any step after the run is over.
 */
#include "menu/kwhub.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/start_values.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

using testing::SuiteHarness;
namespace fs = std::filesystem;

// The four values differ from one another, so a swap of foreground with background, or of
// highlight with normal, fails a colour check.
constexpr int kHighFg = 14, kHighBg = 1, kNormalFg = 3, kNormalBg = 4;

// Row r (1-based) of a screen recorded at a key wait.
std::string RowOf(const std::string& screen, int row) {
    // A recorded row takes 81 characters, its 80 columns and one more that is left out here: row
    // 23 starts at 22 * 81 = 1782.
    return screen.substr((row - 1) * 81, 80);
}

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string, so a comparison with non-empty contents also shows that the file is there.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text may be at most 80 characters long: beyond that the unsigned subtraction wraps round and
// the string constructor throws.
std::string Padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

// The block as kwstart leaves it, with colours of its own so that a colour taken from
// anywhere else shows, and numbers that the menu must overwrite.
SharedState WarmBlock() {
    SharedState block;
    SetStartValues(block);
    block.highlightFg = kHighFg;
    block.highlightBg = kHighBg;
    block.normalFg = kNormalFg;
    block.normalBg = kNormalBg;
    block.border = 5;
    block.actionCode = 216;
    block.secondNumber = 1111;
    block.thirdNumber = 9;
    block.sortMode = 3;
    block.programPath = "B:";
    return block;
}

// Runs the menu as handed control with the given block.
int RunMenu(SuiteHarness& harness, const SharedState& sent) {
    // The block is captured by value, so the registered program holds its own copy. Its name comes
    // first in the list of started programs, which is why the tests expect caller before kwhub.
    harness.suite->Register("caller", [sent](Context& ctx) {
        ctx.st = sent;
        return HandOver(ctx.st, "kwhub");
    });
    return harness.Run("caller");
}

// GoogleTest builds a new fixture for each test, so a change to the block in one test does not
// reach the next. Tests that go through several cases make a harness for each, since started
// programs, key waits and bell counts are read as totals of one run.
class Kwhub : public ::testing::Test {
protected:
    int Run(const std::string& keys) {
        harness.keys.Press(keys);
        return RunMenu(harness, sent);
    }
    // Runs until the keys run out, leaving the screen as it stood at the next key wait.
    void RunDry(const std::string& keys) {
        // The keys given must not end the menu. The exception then leaves it in the middle of its
        // key wait, before it can clear or redraw anything.
        harness.keys.Press(keys);
        EXPECT_THROW(RunMenu(harness, sent), ScriptedTerminal::ScriptRanDry);
    }
    // Entry 0 is the screen at the first wait, and entry n the screen after n keys have been read.
    const std::vector<std::string>& Waits() { return harness.keys.ScreensAtWaits(); }
    int CursorRow() const { return harness.suite->Screen().CursorRow(); }
    int CursorColumn() const { return harness.suite->Screen().CursorColumn(); }

    SuiteHarness harness;
    SharedState sent = WarmBlock();
};

// With no keys at all the run stops at the first wait, so this is the menu as first drawn.
TEST_F(Kwhub, ShowsTheMenuScreenWithTheCursorInTheChoiceField) {
    RunDry("");
    const std::vector<std::string> expected = {
        "             ----->    KESTREL   Main Menu     <------",
        "",
        "                             06-01-1989",
        "",
        "",
        "              CQ   QSO Contacts  Add/Change/Delete   KESTREL",
        "",
        "              QT   QSL Totals  State/Country         KESTREL",
        "              PL   Print LOGBOOK in Date Order       KESTREL",
        "              PW   Print WAS using Data file of      KESTREL",
        "",
        "              PR   Print Return Address Labels",
        "              SF   Sort File    QSO's",
        "              SU   Setup of Owner/Label Information",
        "              SS   Set Screen COLOR Defaults",
        "",
        "              10   10-10 Selection for Bar in Progress",
        "              MI   MISC 10-10/Log Report Selection",
        "",
        "",
        "",
        "",
        "          Type the 2 letters representing your choice : ",
        "",
        "              or press  ESC  or  QU  to EXIT/QUIT ",
    };
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(harness.Row(row), Padded(expected[row - 1])) << "row " << row;

    for (int row = 1; row <= 24; ++row)
        EXPECT_TRUE(harness.InColours(row, 1, 80, kNormalFg, kNormalBg)) << "row " << row;
    EXPECT_TRUE(harness.InColours(25, 1, 23, kNormalFg, kNormalBg));
    EXPECT_TRUE(harness.InColours(25, 24, 5, kHighFg, kHighBg)) << "the Esc key label";
    EXPECT_TRUE(harness.InColours(25, 29, 4, kNormalFg, kNormalBg));
    EXPECT_TRUE(harness.InColours(25, 33, 4, kHighFg, kHighBg)) << " QU ";
    EXPECT_TRUE(harness.InColours(25, 37, 44, kNormalFg, kNormalBg));
    EXPECT_EQ(harness.suite->Screen().Border(), 5);
    EXPECT_EQ(CursorRow(), 23);
    // The prompt is 56 characters long with its leading and trailing blanks, so the two-letter
    // field takes columns 57 and 58.
    EXPECT_EQ(CursorColumn(), 57);
}

TEST_F(Kwhub, AChoiceHandsControlToItsProgramWithTheRowsNumbers) {
    struct Case {
        const char* keys;
        const char* program;
        std::int16_t action, sortMode;
        const char* description;
        // The loading message is centred, with a half rounded up. "Loading " and the 32 characters
        // of the owner setup make 40, and (80 - 40) / 2 = 20; for the 41 characters of the
        // contacts row, (80 - 49) / 2 = 15.5 gives 16.
        int loadingColumn;
    } cases[] = {
        {"su", "kwowner", 500, 0, "Setup of Owner/Label Information", 20},
        {"SF", "kwrank0", 555, 3, "Sort File    QSO's", 27},
        {"cq", "kwdesk", 0, 0, "QSO Contacts  Add/Change/Delete   KESTREL", 16},
        {"qT", "kwtally", 500, 0, "QSL Totals  State/Country         KESTREL", 16},
        {"PL", "kwrank9", 0, 0, "Print LOGBOOK in Date Order       KESTREL", 16},
        {"Ss", "kwpaint", 500, 0, "Set Screen COLOR Defaults", 24},
    };
    for (const Case& c : cases) {
        SuiteHarness run;
        run.Probe(c.program);
        run.keys.Press(c.keys);
        EXPECT_EQ(RunMenu(run, sent), 0) << c.keys;
        EXPECT_EQ(run.suite->Started(), (std::vector<std::string>{"caller", "kwhub", c.program}));
        // Starting from the block that was sent means the comparison of whole blocks below also
        // fails if the menu changes a field not listed here, such as a colour or a path.
        SharedState expected = sent;
        expected.actionCode = c.action;
        expected.secondNumber = 0;
        expected.thirdNumber = 0;
        expected.sortMode = c.sortMode;
        expected.fileSelector = 4;  // as the opening of the county file left it
        expected.keyFileSelector = 1;
        EXPECT_TRUE(run.Probed(c.program) == expected) << c.keys;

        EXPECT_EQ(run.Row(23), std::string(80, ' ')) << c.keys;
        std::string loading = "Loading " + std::string(c.description);
        EXPECT_EQ(run.Row(25), Padded(std::string(c.loadingColumn - 1, ' ') + loading)) << c.keys;
        EXPECT_EQ(run.suite->Screen().BellCount(), 0) << c.keys;
    }
}

// The added Esc ends the run from the menu that has come back. A code such as 241 or 250 after a
// letter uses up the choice as a second letter would; were it ignored, the last screen would still
// show the first letter.
TEST_F(Kwhub, UnusableChoicesBringTheMenuBackWithoutAMessage) {
    for (const char* keys : {"C{Enter}", "??", "{Enter}", "{#245}", "S{#241}", "Q{#250}", "  ",
                             " S", "ZZ", "Q{Enter}"}) {
        SuiteHarness run;
        run.keys.Press(std::string(keys) + "{Esc}");
        EXPECT_EQ(RunMenu(run, sent), 0) << keys;
        const std::vector<std::string>& waits = run.keys.ScreensAtWaits();
        // With a single wait the first and last screens would be the same entry, and comparing
        // them would prove nothing.
        ASSERT_GE(waits.size(), 2u) << keys;
        EXPECT_EQ(waits.back(), waits.front()) << keys << ": the menu again, unchanged";
        EXPECT_EQ(run.suite->Started(), (std::vector<std::string>{"caller", "kwhub"})) << keys;
        EXPECT_EQ(run.suite->Screen().BellCount(), 0) << keys;
    }
}

TEST_F(Kwhub, KeysOutsideTheTypedRangeAreIgnored) {
    Run("{Up}{Tab}{Home}{{|~{#127}{#128}{#240}{#251}{#255}s{Left}{Del}{#27}");
    EXPECT_EQ(harness.suite->Started(), (std::vector<std::string>{"caller", "kwhub"}))
        << "Esc was still read after the ignored keys";
    // The script is 15 keys, "{{" standing for one brace: 11 to ignore, the letter s, two more to
    // ignore and code 27, which is Esc. Entry 12 is therefore the first screen with the S on it.
    ASSERT_EQ(Waits().size(), 15u);
    for (std::size_t wait = 1; wait <= 11; ++wait)
        EXPECT_EQ(Waits()[wait], Waits()[0]) << "nothing shown for ignored key " << wait;
    EXPECT_EQ(RowOf(Waits()[12], 23).substr(56, 2), "S ");

    SuiteHarness typed;
    typed.Probe("kwowner");
    // Ignored keys before and between the letters must not count as the second letter: s and u
    // still make SU.
    typed.keys.Press("{Tab}s{Right}{#200}u");
    RunMenu(typed, sent);
    EXPECT_TRUE(typed.WasProbed("kwowner"));
}

// One letter leaves the menu waiting for the second, so the field is seen half filled: both its
// columns are highlighted already and the cursor stands on the second.
TEST_F(Kwhub, TypedLettersShowUpperCaseInTheHighlightedField) {
    RunDry("q");
    EXPECT_EQ(harness.Text(23, 57, 2), "Q ");
    EXPECT_TRUE(harness.InColours(23, 57, 2, kHighFg, kHighBg));
    EXPECT_TRUE(harness.InColours(23, 59, 22, kNormalFg, kNormalBg));
    EXPECT_EQ(CursorColumn(), 58);
}

TEST_F(Kwhub, BackspaceTakesBackTheLastLetterAndIsIgnoredOnAnEmptyField) {
    RunDry("{Bksp}");
    EXPECT_EQ(harness.Row(23), Padded("          Type the 2 letters representing your choice : "));
    EXPECT_TRUE(harness.InColours(23, 1, 80, kNormalFg, kNormalBg));
    EXPECT_EQ(CursorColumn(), 57);

    // Once a letter has been typed the highlight stays, even when the field is empty again; the
    // untouched field above has none.
    SuiteHarness erased;
    erased.keys.Press("q{Bksp}");
    EXPECT_THROW(RunMenu(erased, sent), ScriptedTerminal::ScriptRanDry);
    EXPECT_EQ(erased.Text(23, 56, 4), "    ");
    EXPECT_TRUE(erased.InColours(23, 57, 2, kHighFg, kHighBg)) << "the field stays highlighted";
    EXPECT_EQ(erased.suite->Screen().CursorColumn(), 57);

    // The last script erases more often than it typed. The extra backspaces must leave the field
    // at its start, so that su is then read as a whole choice.
    for (const char* keys : {"{Bksp}su", "x{Bksp}su", "x{Bksp}{Bksp}{Bksp}su"}) {
        SuiteHarness run;
        run.Probe("kwowner");
        run.keys.Press(keys);
        RunMenu(run, sent);
        EXPECT_TRUE(run.WasProbed("kwowner")) << keys;
    }
}

TEST_F(Kwhub, QuAndEscEndTheRunWithTheGoodbye) {
    for (const char* keys : {"qu", "QU", "qU", "{Esc}", "q{Esc}", "{Up}{Esc}"}) {
        SuiteHarness run;
        run.keys.Press(keys);
        EXPECT_EQ(RunMenu(run, sent), 0) << keys;
        EXPECT_EQ(run.suite->Started(), (std::vector<std::string>{"caller", "kwhub"})) << keys;
        // An empty script shows that the menu read the last key given, and did not end on an
        // earlier one.
        EXPECT_TRUE(run.keys.Empty()) << keys;
        EXPECT_EQ(run.Row(1), Padded("73's from  XQ0Z's Logbook ")) << keys;
        for (int row = 2; row <= 25; ++row)
            EXPECT_EQ(run.Row(row), std::string(80, ' ')) << keys << " row " << row;
        EXPECT_TRUE(run.InColours(1, 1, 10, kNormalFg, kNormalBg)) << keys;
        // The goodbye fills 26 columns: 10 in normal colours, then 16 highlighted from the blank
        // before the call sign to the blank after the last word. The other 54 columns are normal
        // again.
        EXPECT_TRUE(run.InColours(1, 11, 16, kHighFg, kHighBg)) << keys;
        EXPECT_TRUE(run.InColours(1, 27, 54, kNormalFg, kNormalBg)) << keys;
        EXPECT_EQ(run.suite->Screen().Foreground(), kNormalFg) << keys;
        EXPECT_EQ(run.suite->Screen().Background(), kNormalBg) << keys;
    }
}

TEST_F(Kwhub, ProgramsOutsideTheSuiteGiveTheNoticeAndTheMenuAgain) {
    struct Case {
        const char* keys;
        const char* notice;
    } cases[] = {
        {"PW", "PW is not available: kwstates is not part of Kestrel"},
        {"pr", "PR is not available: kwtags is not part of Kestrel"},
        {"10", "10 is not available: kwbar10 is not part of Kestrel"},
        {"mI", "MI is not available: kwpick is not part of Kestrel"},
    };
    for (const Case& c : cases) {
        SuiteHarness run;
        run.keys.Press(std::string(c.keys) + "{Enter}{Esc}");
        EXPECT_EQ(RunMenu(run, sent), 0) << c.keys;
        const std::vector<std::string>& waits = run.keys.ScreensAtWaits();
        // The four waits are for the first letter, the second letter, the Enter that answers the
        // notice and the Esc at the menu that follows. Entry 2 is thus the notice and entry 3 the
        // menu again.
        ASSERT_EQ(waits.size(), 4u) << c.keys;
        EXPECT_EQ(RowOf(waits[2], 25), Padded(std::string(c.notice) + ", press  ENTER  "));
        EXPECT_EQ(RowOf(waits[2], 23), std::string(80, ' ')) << c.keys;
        EXPECT_EQ(waits[3], waits[0]) << c.keys << ": the menu again";
        EXPECT_EQ(run.suite->Started(), (std::vector<std::string>{"caller", "kwhub"})) << c.keys;
        EXPECT_EQ(run.suite->Screen().BellCount(), 1) << c.keys;
    }

    RunDry("PW");
    // After the notice come a comma, a blank, "press" and a blank, 8 characters, so the highlight
    // starts 9 columns past the notice's length, on the blank before ENTER. The PW notice is 52
    // long: columns 61 to 67 are highlighted.
    std::size_t enter = std::string(cases[0].notice).size() + 9;
    EXPECT_TRUE(harness.InColours(25, 1, static_cast<int>(enter) - 1, kNormalFg, kNormalBg));
    EXPECT_TRUE(harness.InColours(25, static_cast<int>(enter), 7, kHighFg, kHighBg));
    EXPECT_TRUE(harness.InColours(25, static_cast<int>(enter) + 7, 2, kNormalFg, kNormalBg));
}

TEST_F(Kwhub, OpensTheThreeFilesUnlessTheDataAreOnDriveA) {
    const std::vector<std::string> created = {"HCONTACT.DAT", "HCONTACT.KEY", "hmcounty.DAT"};
    struct Case {
        const char* dataPath;
        char drive;  // where the files are to be; 0: the current folder
        bool opened;
    } cases[] = {{"", 0, true}, {"B:", 'B', true}, {"A:", 'A', false}};
    for (const Case& c : cases) {
        SuiteHarness run;
        fs::path data = c.drive ? run.MapDrive(c.drive) : run.folder.Path();
        // This changes the fixture's own block, which is harmless because each case sets the path
        // again before its run.
        sent.dataPath = c.dataPath;
        run.keys.Press("{Esc}");
        EXPECT_EQ(RunMenu(run, sent), 0) << c.dataPath;
        for (const std::string& name : created) {
            EXPECT_EQ(fs::exists(data / name), c.opened) << c.dataPath << " " << name;
        }
        std::size_t files = 0;
        // The walk goes into subfolders because a mapped drive's folder lies inside the harness
        // folder: the files on B: have to be counted too, and a stray one left anywhere in there
        // would show.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(run.folder.Path()))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, c.opened ? created.size() : 0) << c.dataPath << ": nothing else";
    }
}

TEST_F(Kwhub, CountsTheCountyRecordsAndKeepsTheFilesAsTheyWere) {
    // The county file holds 81 * 3 + 40 = 283 bytes, three whole records and part of a fourth, so
    // a count rounded up would give 4. The contact file has two whole records, so the 0 expected
    // for it cannot come from an empty file.
    const std::string contacts(255 * 2, 'c'), keys(13 * 2, 'k'), counties(81 * 3 + 40, 'h');
    // Each temporary stream closes at the end of its statement, so the bytes are in the file
    // before the menu opens it.
    std::ofstream(harness.folder.Path() / "HCONTACT.DAT", std::ios::binary) << contacts;
    std::ofstream(harness.folder.Path() / "HCONTACT.KEY", std::ios::binary) << keys;
    std::ofstream(harness.folder.Path() / "hmcounty.DAT", std::ios::binary) << counties;
    harness.Probe("kwrank0");
    Run("SF");
    const SharedState& handed = harness.Probed("kwrank0");
    EXPECT_EQ(handed.recordCount[4], 3) << "whole county records only";
    EXPECT_EQ(handed.recordCount[1], 0) << "the contact file is not counted";
    EXPECT_EQ(ReadFile(harness.folder.Path() / "HCONTACT.DAT"), contacts);
    EXPECT_EQ(ReadFile(harness.folder.Path() / "HCONTACT.KEY"), keys);
    EXPECT_EQ(ReadFile(harness.folder.Path() / "hmcounty.DAT"), counties);
}

TEST_F(Kwhub, StartedOnItsOwnItStartsKwstartAfreshAndShowsNothing) {
    // The run goes straight to kwhub and not through RunMenu, so no block is handed over. The
    // queued su would be a valid choice; the empty list of waits shows that it was not read.
    harness.Probe("kwstart");
    harness.keys.Press("su");
    EXPECT_EQ(harness.Run("kwhub"), 0);
    EXPECT_EQ(harness.suite->Started(), (std::vector<std::string>{"kwhub", "kwstart"}));
    // A default block here means that nothing kwhub may have set on its way is passed on to
    // kwstart.
    EXPECT_TRUE(harness.Probed("kwstart") == SharedState{});
    EXPECT_TRUE(Waits().empty());
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(harness.Row(row), std::string(80, ' ')) << "row " << row;
    EXPECT_TRUE(fs::is_empty(harness.folder.Path())) << "no file opened";
}

}  // namespace
}  // namespace kestrel
