/*
 * Checks the contact report, first its page layout through ReportTitle, ContactLines and
 * ReportPages, then whole runs of kwlist with scripted keys and a printer that records its lines.
 * A run test writes the logbook and the record list, sets up failures, and then calls Run, where a
 * registered caller fills the shared state and hands over to kwlist. Probes on the programs that
 * may follow end the run and show where control went. Printed lines are compared with golden files
 * or by index, where 0 to 7 are the page heading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/start_values.hpp"
#include "reports/kwlist.hpp"
#include "reports/logbook_pages.hpp"
#include "shared/sorted_list.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::RecordWith;

// A contact with every field the print-out shows.
struct Logged {
    // An empty call makes a deleted record, as LoggedRecord then leaves the call key empty too.
    std::string call;
    std::string date = "06-01-89";
    std::string on = "1430";
    std::string off = "1445";
    std::string sent = "59 ";
    std::string received = "57 ";
    std::string mode = "SSB";
    std::string power = " 100";
    std::string frequency = "  14.250";
    std::string name = "John Smith";
    std::string city = "Dayton OH 45401";
    std::string qsl = "YN";
    std::string tenTen = "  12345";
    std::string note = "Worked on the club dipole";
};

// Lays the fields out at the places contact_record names, in a record of exactly kLength, so
// records can be joined into a file without separators.
std::string LoggedRecord(const Logged& c) {
    using namespace contact_record;
    return RecordWith(kLength, {{kStation, c.call},
                                {kDate, c.date},
                                {kTimeOn, c.on},
                                {kTimeOff, c.off},
                                {kReportSent, c.sent},
                                {kReportReceived, c.received},
                                {kMode, c.mode},
                                {kPower, c.power},
                                {kFrequency, c.frequency},
                                {kName, c.name},
                                {kCityLine, c.city},
                                {kQslMarks, c.qsl},
                                {kTenTen, c.tenTen},
                                {kNote, c.note},
                                {kCallKey, c.call.empty() ? "" : "  8XYZ W"}});
}

// Contacts of many calls and dates, record 2 first.
std::vector<Logged> Contacts(int count) {
    static const char* const calls[] = {"W8XYZ", "K1ABC", "N5QQ", "G4XYZ", "JA1AA", "VE3KX"};
    static const char* const names[] = {"John Smith", "Mary Jones", "Taro Yamada",
                                        "Pierre Dubois Montgomery-Smythe"};
    std::vector<Logged> contacts;
    for (int i = 0; i < count; ++i) {
        // From the seventh contact on the index is added to the call, so no two are alike: contact
        // 6 is W8XYZ6.
        Logged c{.call = std::string(calls[i % 6]) + (i >= 6 ? std::to_string(i) : "")};
        // Each part keeps two digits whatever the index: contact 12 gets 04-12-88.
        c.date = "0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + "-88";
        c.on = i % 2 ? "0915" : "2230";
        c.name = names[i % 4];
        c.qsl = i % 3 ? "YY" : "NN";
        c.note = "Note " + std::to_string(i + 2);
        contacts.push_back(c);
    }
    return contacts;
}

// Binary mode keeps each CR LF as it stands, which the golden comparison depends on.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text split after each line feed, so each line keeps its CR LF.
std::vector<std::string> LinesWithEnds(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a line feed is still returned, so a report cut off in mid-line shows
        // up in a comparison.
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// Every line of the golden file, line ends included, against the bytes printed.
void ExpectGolden(const std::string& printed, const std::string& name) {
    const fs::path path = fs::path(KESTREL_SOURCE_DIR) / "tests/reports/golden" / name;
    ASSERT_TRUE(fs::exists(path)) << path;
    std::vector<std::string> expected = LinesWithEnds(ReadBytes(path));
    std::vector<std::string> got = LinesWithEnds(printed);
    // The loop runs to the longer of the two, so lines missing at the end and lines too many are
    // both reported.
    for (std::size_t i = 0; i < std::max(expected.size(), got.size()); ++i) {
        EXPECT_EQ(i < got.size() ? got[i] : "(missing)",
                  i < expected.size() ? expected[i] : "(not expected)")
            << name << " line " << i + 1;
    }
}

// kwlist handed control as kwrank9 leaves it, over a logbook of the given records (record 1
// the default record, then the contacts) and a sorted record list; kwhub, kwdesk and kwlistx
// are probes that end the run.
struct ListRun {
    // The probes must stand before Run, because kwlist hands over to one of them within that same
    // run.
    ListRun() {
        for (const char* name : {"kwhub", "kwdesk", "kwlistx"})
            harness.Probe(name);
    }

    // Record numbers count from 1 and the default record takes the first, so contacts[0] is record
    // 2 and contacts[i] is record i + 2.
    void WriteLogbook(const std::vector<Logged>& contacts) {
        std::string bytes =
            RecordWith(contact_record::kLength, {{contact_record::kDate, "06-01-89"}});
        for (const Logged& contact : contacts)
            bytes += LoggedRecord(contact);
        files.Write("HCONTACT.DAT", bytes);
    }
    void WriteList(const std::vector<int>& records) {
        files.Write("QXALPHA.KEY", SortedListText(records, ListNumberForm::Plain));
    }

    // Presses the keys, runs the caller and then kwlist, and returns when a probe or an error ends
    // the run. The keys must answer the questions exactly: too few make the script run dry, and
    // too many fail the check at the end. Keys the program should find by polling have to be typed
    // ahead before this call.
    void Run(const std::string& keys, const std::string& handOff = "ALL",
             std::int16_t secondNumber = 0) {
        harness.keys.Press(keys);
        // The values are captured by copy, as the suite keeps the function and calls it later. It
        // sets the start values first, so that they do not overwrite the fields set after them.
        harness.suite->Register("caller", [handOff, secondNumber](Context& ctx) {
            SetStartValues(ctx.st);
            ctx.st.handOffText = handOff;
            ctx.st.secondNumber = secondNumber;
            ctx.st.fileSelector = kContactFile;
            ctx.st.setupCopy = RecordWith(setup_record::kLength,
                                          {{setup_record::kOwnerCall, "XQ0Z"},
                                           {setup_record::kLogbookHeading, "Kestrel Radio Club"}});
            return HandOver(ctx.st, "kwlist");
        });
        status = harness.Run("caller");
        EXPECT_TRUE(harness.keys.Empty()) << "keys left over";
    }

    // Returns an empty text when none of the three was reached, as when a file error stops the
    // run.
    std::string HandedTo() const {
        for (const char* name : {"kwhub", "kwdesk", "kwlistx"}) {
            if (harness.WasProbed(name)) return name;
        }
        return "";
    }
    // Row r of the screen at key wait w (from 0).
    std::string RowAt(std::size_t wait, int row) const {
        // A stored screen has 81 characters a row, the 80 columns and one separator, so row 25
        // begins at 24 * 81 = 1944. A wait that never came makes at() throw.
        return harness.keys.ScreensAtWaits().at(wait).substr(static_cast<std::size_t>(row - 1) * 81,
                                                             80);
    }
    const std::vector<std::string>& Printed() const { return harness.printer.lines; }

    // The harness must be declared before files, which is built from the path of its folder.
    testing::SuiteHarness harness;
    testing::LogbookFixture files{harness.folder.Path()};
    int status = -1;
};

// Both base classes have a member named Run, so the name would be ambiguous in a test without the
// using declaration.
class Kwlist : public ::testing::Test, public ListRun {
protected:
    using ListRun::Run;
};

// A hand-off text other than ALL is put into the title as it stands, date or not, with its blanks.
// The regular print-out has one title whatever the hand-off text says.
TEST(LogbookPages, TitlesByTheHandOffTextAndTheSecondNumber) {
    EXPECT_EQ(ReportTitle("ALL", 0), "Complete QSL Contact List");
    EXPECT_EQ(ReportTitle("01-01-88", 0), "QSL Contact List on/after 01-01-88");
    EXPECT_EQ(ReportTitle("DNA     ", 0), "QSL Contact List on/after DNA     ");
    EXPECT_EQ(ReportTitle("ALL", kRegularLogbookPrint), "QSL Logbook Print-Out, Regular");
    EXPECT_EQ(ReportTitle("01-01-88", kRegularLogbookPrint), "QSL Logbook Print-Out, Regular");
}

TEST(LogbookPages, ContactLinesStandUnderTheColumnHeadings) {
    std::vector<std::string> lines = ContactLines(LoggedRecord({.call = "W8XYZ"}), true);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "W8XYZ          06-01-89 1430    59    John Smith                       14.250");
    EXPECT_EQ(lines[1],
              "                        1445    57    Dayton OH 45401           Y N  SSB   100");
    EXPECT_EQ(lines[2], "         12345 Worked on the club dipole" + std::string(30, ' '));
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[0].find("1430"), 24u) << "time on in column 25";
    EXPECT_EQ(lines[0].find("John"), 38u) << "name in column 39";
    // The field is eight characters wide with two leading blanks, so it starts at index 69 and its
    // first digit at 71.
    EXPECT_EQ(lines[0].find("14.250"), 71u) << "frequency in columns 70 to 77";
    EXPECT_EQ(ContactLines(LoggedRecord({.call = "W8XYZ"}), false).size(), 3u);

    std::string odd = LoggedRecord({.call = "W8XYZ", .note = "two\r\nlines\f"});
    // Each control character becomes one blank, so the width of the line holds. The note starts at
    // index 15, and the last blank compared is padding.
    EXPECT_EQ(ContactLines(odd, true)[2].substr(15, 12), "two  lines  ")
        << "control characters would break the page";
}

TEST(LogbookPages, APageIsSixtySixLinesAndAContactBeginsOnlyBelowLine55) {
    std::vector<std::string> printed;
    ReportPages pages("XQ0Z   Kestrel", "Complete QSL Contact List", {1989, 6, 1},
                      [&printed](std::string_view line) { printed.emplace_back(line); });
    pages.StartPage();
    EXPECT_EQ(printed.size(), 8u) << "a page begins with 8 lines";
    EXPECT_EQ(printed[0], std::string(32, ' ') + "XQ0Z   Kestrel");
    EXPECT_EQ(printed[1], std::string(26, ' ') + "Complete QSL Contact List" +
                              std::string(17, ' ') + " Page   1")
        << "a title of 25 characters in columns 27 to 51, then 17 blanks";
    EXPECT_EQ(printed[2], std::string(34, ' ') + "06-01-1989");
    EXPECT_EQ(printed[7], " ");
    const std::string record = LoggedRecord({.call = "W8XYZ"});
    for (int i = 0; i < 16; ++i)
        pages.PrintContact(record, false);
    EXPECT_EQ(pages.Page(), 1) << "the 16th contact begins on line 54";
    EXPECT_EQ(printed.size(), 56u);
    pages.PrintContact(record, false);
    EXPECT_EQ(pages.Page(), 2);
    ASSERT_EQ(printed.size(), 66u + 8u + 3u);
    for (std::size_t line = 56; line < 66; ++line)
        EXPECT_EQ(printed[line], " ") << "line " << line + 1 << " fills the page";
    EXPECT_EQ(printed[67], printed[1].substr(0, printed[1].size() - 1) + "2");
    // The second page holds 11 lines so far, and EndPage adds the other 55. The paper then stands
    // at the top of a sheet.
    pages.EndPage();
    EXPECT_EQ(printed.size(), 2u * 66u);
}

TEST_F(Kwlist, TwoPagesInTheOrderOfTheListWithADeletedRecordLeftOut) {
    std::vector<Logged> contacts = Contacts(19);
    contacts[3].call = "";  // record 5: deleted
    WriteLogbook(contacts);
    // The list begins with record 1, the default record, which is not printed as a contact. The
    // rest runs backwards, so a report in file order would not match the golden file.
    std::vector<int> list{1};
    for (int r = 20; r >= 2; --r)
        list.push_back(r);
    WriteList(list);
    // Y goes on with this report, and N leaves out the note lines. Eighteen contacts of 3 lines
    // remain after the deleted one, 16 on the first page and 2 on the second.
    Run("YN");
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(harness.printer.jobs, 1) << "the report is one print job";
    ExpectGolden(harness.printer.bytes, "two_pages.txt");
    EXPECT_EQ(harness.suite->State().reportHeading, "XQ0Z   Kestrel Radio Club            ");
}

TEST_F(Kwlist, NoteLinesFromADate) {
    WriteLogbook(Contacts(13));
    std::vector<int> list{1};
    for (int r = 2; r <= 14; ++r)
        list.push_back(r);
    WriteList(list);
    Run("YY", "01-01-88");
    EXPECT_EQ(HandedTo(), "kwhub");
    ExpectGolden(harness.printer.bytes, "notes_from_a_date.txt");
}

TEST_F(Kwlist, AListOfOnlyTheEndMarkPrintsOnePageOfHeadings) {
    WriteLogbook(Contacts(3));
    WriteList({});
    Run("YN", "ALL", kRegularLogbookPrint);
    EXPECT_EQ(HandedTo(), "kwhub");
    ExpectGolden(harness.printer.bytes, "end_mark_only.txt");
}

TEST_F(Kwlist, AnEmptyContactFilePrintsNothing) {
    files.Write("HCONTACT.DAT", "");
    WriteList({});
    Run("YN");
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(harness.printer.bytes, "");
    // No job is opened at all, unlike the run with an empty list, which still prints a page of
    // headings.
    EXPECT_EQ(harness.printer.jobs, 0);
}

// A logbook of only its default record prints one page of headings; a contact file of one
// byte, with a list that names a contact it cannot hold, prints nothing.
TEST_F(Kwlist, ALogbookWithoutContactsPrintsNoContact) {
    WriteLogbook({});
    WriteList({});
    Run("YN", "ALL", kRegularLogbookPrint);
    EXPECT_EQ(HandedTo(), "kwhub");
    ExpectGolden(harness.printer.bytes, "end_mark_only.txt");

    // The printer keeps its bytes from one run to the next, so they are cleared to show what the
    // second run prints.
    harness.printer.bytes.clear();
    files.Write("HCONTACT.DAT", "x");
    WriteList({2});
    Run("YN");
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(harness.printer.bytes, "");
}

TEST_F(Kwlist, NoOrEscAtTheFirstQuestionHandsOverToKwlistx) {
    WriteLogbook(Contacts(1));
    WriteList({1, 2});
    Run("N");
    EXPECT_EQ(HandedTo(), "kwlistx");
    EXPECT_EQ(RowAt(0, 25).substr(0, 28), "Print REGULAR TYPE Logbook  ");
    EXPECT_TRUE(Printed().empty());
    // The heading is already in the shared state when control passes on, although nothing was
    // printed here.
    EXPECT_EQ(harness.Probed("kwlistx").reportHeading, "XQ0Z   Kestrel Radio Club            ");
}

TEST_F(Kwlist, WithoutKwlistxTheRunnerTellsSoAndTheMenuTakesOver) {
    // The fixture's own harness has a probe named kwlistx, so a second one without it is needed.
    // Esc answers the first question, and Enter the message that the program cannot be started.
    testing::SuiteHarness plain;
    plain.Probe("kwhub");
    testing::LogbookFixture(plain.folder.Path()).Write("QXALPHA.KEY", " 0 \r\n");
    plain.keys.Press("{Esc}{Enter}");
    plain.suite->Register("caller", [](Context& ctx) {
        SetStartValues(ctx.st);
        return HandOver(ctx.st, "kwlist");
    });
    EXPECT_EQ(plain.Run("caller"), 0);
    EXPECT_EQ(plain.Row(25).substr(0, 48), "Cannot start kwlistx: it is not part of Kestrel.");
    EXPECT_EQ(plain.Probed("kwhub").actionCode, action_code::kNothing);
}

TEST_F(Kwlist, EscBetweenContactsPrintsAbortedAndEndsThePage) {
    WriteLogbook(Contacts(5));
    WriteList({1, 2, 3, 4, 5, 6});
    harness.keys.Press("YN");
    // Pressed keys are seen only by a waiting read, and these only need to be there for the polls
    // between records. The two x keys are taken and ignored, so the Esc takes effect at the third
    // poll.
    harness.keys.TypeAhead("xx{Esc}");  // polled after records 1, 2 and 3
    Run("");
    EXPECT_EQ(HandedTo(), "kwhub");
    ASSERT_EQ(Printed().size(), 66u);
    EXPECT_EQ(Printed()[8].substr(0, 5), "W8XYZ") << "record 2";
    // Eight heading lines and the 3 lines of record 2 come first, so this is index 11. The page is
    // then filled to 66 lines as usual.
    EXPECT_EQ(Printed()[11], "ABORTED") << "before record 3";
    EXPECT_EQ(Printed()[12], " ");
}

TEST_F(Kwlist, AFailedLineIsPrintedAgainAfterTheCheckWithNothingLostOrRepeated) {
    WriteLogbook(Contacts(17));
    std::vector<int> list{1};
    for (int r = 2; r <= 18; ++r)
        list.push_back(r);
    WriteList(list);
    Run("YN");
    const std::string whole = harness.printer.bytes;
    ASSERT_EQ(LinesWithEnds(whole).size(), 2u * 66u);

    ListRun failing;
    failing.WriteLogbook(Contacts(17));
    failing.WriteList(list);
    // Forty lines are 8 of heading, ten contacts and 2 lines of the eleventh, so the failure falls
    // inside a contact. It lasts for two attempts: the first Enter meets it again, and the second
    // gets the line through.
    failing.harness.printer.FailAfter(40, PrinterStatus::OutOfPaper, 2);
    failing.Run("YN{Enter}{Enter}");
    EXPECT_EQ(failing.HandedTo(), "kwhub");
    // Equal bytes show that the line was sent again from its start, and that neither the lines
    // before it nor the page count were disturbed.
    EXPECT_EQ(failing.harness.printer.bytes, whole);
    EXPECT_EQ(failing.harness.printer.jobs, 1);
    // The waits are the two questions and then the printer check twice, so the checks have indexes
    // 2 and 3.
    ASSERT_EQ(failing.harness.keys.ScreensAtWaits().size(), 4u);
    EXPECT_EQ(failing.RowAt(2, 25).substr(0, 50),
              "       Check Printer, press  ENTER  or  ESC       ");
    EXPECT_EQ(failing.RowAt(3, 25), failing.RowAt(2, 25))
        << "still out of paper at the first Enter";
    EXPECT_GE(failing.harness.suite->Screen().BellCount(), 2);
}

TEST_F(Kwlist, AJobThatFailsAtItsEndIsDeliveredAgainOnEnter) {
    WriteLogbook(Contacts(2));
    WriteList({1, 2, 3});
    // The report is exactly one page of 66 lines, so all its lines are accepted and the fault
    // comes only as the job ends. Enter must deliver the job again without printing the lines
    // twice.
    harness.printer.FailAfter(66, PrinterStatus::DeviceFault, 1);
    Run("YN{Enter}");
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(Printed().size(), 66u);
    EXPECT_EQ(harness.printer.jobs, 1);
}

// A printer that takes its time has the whole report before it while the screen shows how far
// the report came; keys typed meanwhile came too late to stop it and do not reach the menu,
// where an Esc would end the run.
TEST_F(Kwlist, WhileThePrinterTakesTheJobTheScreenIsShownAndKeysTypedThenAreDropped) {
    WriteLogbook(Contacts(2));
    WriteList({1, 2, 3});
    std::string shown;
    // This runs while the job is ending, so it sees what the operator sees then. The Esc typed
    // here has to be dropped by kwlist, or Run would report it as left over.
    harness.printer.whileJobEnds = [this, &shown] {
        shown = harness.keys.LastShown();
        harness.keys.TypeAhead("{Esc}");
    };
    Run("YN");
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(harness.printer.jobs, 1);
    // Index 81 is the start of row 2, where the running record numbers stand, closed by the 0 of
    // the end mark.
    EXPECT_EQ(shown.substr(81, 13), " 1  2  3  0  ") << shown;
}

TEST_F(Kwlist, EscAtThePrinterCheckGoesToTheLogbook) {
    WriteLogbook(Contacts(2));
    WriteList({1, 2, 3});
    harness.printer.FailAfter(10, PrinterStatus::TimeOut);
    Run("YN{Esc}");
    EXPECT_EQ(HandedTo(), "kwdesk");
    EXPECT_EQ(Printed().size(), 10u);
    // The lines sent before the failure stay on the paper, but an abandoned report does not count
    // as a job.
    EXPECT_EQ(harness.printer.jobs, 0);
}

// Esc at the check abandons the report wherever the printer fails: in a page's heading, in a
// contact, in the lines that fill the last page, or as the job ends. Nothing more is printed
// and the screen stays as the check left it: no further running number, no key read.
TEST(KwlistAbandon, EscAtThePrinterCheckStopsTheReportWhereverThePrinterFails) {
    const std::string heading = "the heading of the first page";
    const std::string contact = "a contact on the first page";
    const std::string filling = "the lines that fill the last page";
    const std::string jobEnd = "the end of the job";
    struct Case {
        // A reference is held, not a copy, so the named strings above must outlive the cases.
        const std::string& where;
        int printed;
    };
    const Case cases[] = {{heading, 3}, {contact, 20}, {filling, 60}, {jobEnd, 66}};
    for (const Case& c : cases) {
        ListRun run;
        run.WriteLogbook(Contacts(12));
        std::vector<int> list;
        for (int r = 1; r <= 13; ++r)
            list.push_back(r);
        run.WriteList(list);
        run.harness.printer.FailAfter(c.printed, PrinterStatus::TimeOut);
        run.Run("YN{Esc}");
        EXPECT_EQ(run.HandedTo(), "kwdesk") << c.where;
        EXPECT_EQ(run.Printed().size(), static_cast<std::size_t>(c.printed)) << c.where;
        EXPECT_EQ(run.harness.printer.jobs, 0) << c.where;
        // The check has to be the last wait of the run: a key read after it would move this index
        // to another screen and fail the next line.
        const std::size_t check = run.harness.keys.ScreensAtWaits().size() - 1;
        EXPECT_EQ(run.RowAt(check, 25).substr(0, 20), "       Check Printer") << c.where;
        // The final screen is compared with the one at the check, without row 25, where the check
        // message itself stood.
        for (int row = 1; row <= 24; ++row)
            EXPECT_EQ(run.harness.Row(row), run.RowAt(check, row)) << c.where << ", row " << row;
    }
}

TEST_F(Kwlist, AListWithoutItsEndMarkEndsTheReportWithAMessage) {
    WriteLogbook(Contacts(3));
    // The list is written by hand because it must lack the closing 0 that WriteList puts at its
    // end.
    files.Write("QXALPHA.KEY", " 1 \r\n 2 \r\n 3 \r\n");
    Run("YN{Enter}");
    EXPECT_EQ(HandedTo(), "kwhub");
    ASSERT_EQ(Printed().size(), 66u) << "the page is ended";
    // The message takes the first line below the heading, although the list names records 2 and 3:
    // no contact is printed from an incomplete list.
    EXPECT_EQ(Printed()[8], "QXALPHA.KEY has no end mark: the list is incomplete");
    EXPECT_EQ(RowAt(2, 25).substr(0, 67),
              "QXALPHA.KEY has no end mark: the list is incomplete, press  ENTER  ");
    EXPECT_EQ(harness.printer.jobs, 1);
}

TEST_F(Kwlist, AMissingListAsksForTheProperDisketteUntilTheOperatorGivesUp) {
    WriteLogbook(Contacts(3));
    Run("YN{Enter}{Esc}{Enter}");
    EXPECT_EQ(HandedTo(), "kwhub");
    // The waits are the two questions, the diskette request twice, and the final message. Enter
    // tries the file again, while Esc gives up and leads to the message, which needs an Enter of
    // its own.
    ASSERT_EQ(harness.keys.ScreensAtWaits().size(), 5u);
    EXPECT_EQ(RowAt(2, 25).substr(0, 52), "Insert  PROPER  diskette into Drive, press  ENTER   ");
    EXPECT_EQ(RowAt(3, 25), RowAt(2, 25)) << "asked again after Enter";
    EXPECT_EQ(RowAt(4, 25).substr(0, 40), "QXALPHA.KEY is missing or cannot be read");
    ASSERT_EQ(Printed().size(), 66u);
    EXPECT_EQ(Printed()[8], "QXALPHA.KEY is missing or cannot be read");
}

TEST_F(Kwlist, AMissingDataFolderAsksForTheProperDiskette) {
    fs::path drive = harness.MapDrive('A');
    fs::remove_all(drive);
    // This list goes to the harness folder, not to drive A, so it cannot satisfy a run whose data
    // path is "A:".
    WriteList({1});
    harness.keys.Press("YN{Esc}");
    // Run always leaves the data path at its start value, so this test registers a caller of its
    // own.
    harness.suite->Register("caller", [](Context& ctx) {
        SetStartValues(ctx.st);
        ctx.st.dataPath = "A:";
        ctx.st.handOffText = "ALL";
        return HandOver(ctx.st, "kwlist");
    });
    harness.Run("caller");
    EXPECT_TRUE(harness.WasProbed("kwhub"));
    EXPECT_EQ(harness.keys.ScreensAtWaits().back().substr(24 * 81, 15), "Insert  PROPER ");
    EXPECT_TRUE(harness.printer.bytes.empty());
}

TEST_F(Kwlist, AnyOtherFileFailureNamesItsPlaceAndEndsTheRun) {
    // The name exists, so this is not the missing file that the diskette request deals with. The
    // run stops with an exit status instead of handing over.
    fs::create_directory(harness.folder.Path() / "HCONTACT.DAT");  // cannot be opened as a file
    WriteList({1});
    Run("YN{Enter}");
    EXPECT_EQ(status, exit_status::kFileError);
    EXPECT_EQ(harness.Row(1).substr(0, 15), "ERL in Line 200");
    EXPECT_EQ(harness.Row(25).substr(0, 16), "Kestrel stopped:");
}

TEST_F(Kwlist, StartedOnItsOwnItStartsKwstart) {
    harness.Probe("kwstart");
    // Without a caller nothing has set the start values or a hand-off text, and kwlist passes
    // control to kwstart before it prints anything.
    harness.Run("kwlist");
    EXPECT_TRUE(harness.WasProbed("kwstart"));
    EXPECT_TRUE(harness.printer.bytes.empty());
}

}  // namespace
}  // namespace kestrel
