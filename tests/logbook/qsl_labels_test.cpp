/*
 * Drives the QSL menu with scripted keys against a small contact file and checks what reaches the
 * disk, the screen and the printer. The fixtures write the contacts, put a set-up record with the
 * label's measures into the context and open the contact file, so a test has only to choose a
 * record and its keys. Marks are read back from the file, labels from a printer double or, further
 * down, from a real printer file. The last fixture skips the menu, calls the two print routines
 * directly and compares their output with stored texts.
 */
#include "logbook/qsl_labels.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/io_counters.hpp"
#include "platform/printer.hpp"
#include "platform/text_items.hpp"
#include "shared/data_files.hpp"
#include "support/file_size_limit.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::Contact;

class QslCommands : public testing::RoutineTest {
protected:
    // WriteContacts puts the default record in front, so W8XYZ is record 2 and the contact with
    // the empty call, which counts as deleted, is record 3.
    QslCommands() {
        files.WriteContacts({{.call = "W8XYZ",
                              .date = "03-15-88",
                              .name = "John Smith",
                              .city = "Dayton, OH",
                              .country = "USA",
                              .qsl = "DN"},
                             {.call = "", .qsl = "NN"}});
        using namespace setup_record;
        // A margin of 5 means that text starts in column 5, after four blanks, and a height of 8
        // makes each label eight lines long. The expected labels below depend on both.
        ctx.st.setupCopy = testing::RecordWith(
            kLength, {{kLabelHeight, " 8"}, {kLabelFirstLine, " 1"}, {kLabelMargin, "  5"}});
        ctx.st.fileSelector = kContactFile;
        OpenDataFile(ctx);
    }

    // Inside the fixture this name hides testing::Contact, which is why the constructor gives its
    // contacts as plain braces.
    std::string Contact(int record) const {
        return files.Record("HCONTACT.DAT", contact_record::kLength, record);
    }
    // The field holds two letters, the sent mark and then the received mark: "NY" is a card not
    // sent but received.
    std::string Marks(int record) const {
        return FieldText(Contact(record), contact_record::kQslMarks);
    }

    // The current record is set anew on each call, so a test may call this repeatedly without
    // depending on where the last command left the logbook.
    QslOutcome Menu(int record, const char* keys) {
        ctx.st.currentRecord[kContactFile] = record;
        harness.keys.Press(keys);
        return QslMenu(ctx, logbook);
    }

    Logbook logbook;
};

TEST_F(QslCommands, SentTogglesDupeToYesThenNo) {
    // The count must start at zero, or a write left over from the set-up would be blamed on the
    // mark.
    ASSERT_EQ(FileCounters().unsyncedWrites, 0u);
    // D counts as not yet sent, so the first S gives Y and the second N: DN, YN, NN. R then
    // changes the second letter alone, giving NY.
    EXPECT_EQ(Menu(2, "s"), QslOutcome::ShowRecord);
    EXPECT_EQ(Marks(2), "YN");
    EXPECT_EQ(FileCounters().unsyncedWrites, 0u) << "forced out before it is shown";
    EXPECT_EQ(Menu(2, "S"), QslOutcome::ShowRecord);
    EXPECT_EQ(Marks(2), "NN");
    EXPECT_EQ(Menu(2, "r"), QslOutcome::ShowRecord);
    EXPECT_EQ(Marks(2), "NY");
}

// A mark the disk cannot take (a journal larger than the disk allows) is told, and the record
// stays as it was.
TEST_F(QslCommands, AMarkThatCannotBeWrittenIsToldAndTheRecordKept) {
    const std::string before = files.Read("HCONTACT.DAT");
    {
        // The limit holds only inside these braces. The Enter after S answers the notice.
        testing::FileSizeLimit full(100);
        EXPECT_EQ(Menu(2, "S{Enter}"), QslOutcome::ShowRecord);
    }
    EXPECT_EQ(files.Read("HCONTACT.DAT"), before);
    EXPECT_EQ(harness.keys.ScreensAtWaits().back().substr(24 * 81, 46),
              "The QSL mark is  NOT  changed, press  ENTER   ");
}

TEST_F(QslCommands, TheDefaultRecordAndDeletedRecordsAreLeftAlone) {
    std::string before = files.Read("HCONTACT.DAT");
    for (int record : {1, 3}) {
        for (const char* keys : {"S", "R"})
            Menu(record, keys);
    }
    EXPECT_EQ(files.Read("HCONTACT.DAT"), before);
    EXPECT_EQ(harness.Text(25, 1, 79), std::string(79, ' ')) << "no message";
}

TEST_F(QslCommands, MenuLineAndItsOtherKeys) {
    std::string before = files.Read("HCONTACT.DAT");
    EXPECT_EQ(Menu(2, "{Esc}"), QslOutcome::Nothing);
    // Row 23 holds the menu, and Esc is the key taken at this wait.
    EXPECT_EQ(harness.keys.ScreensAtWaits().back().substr(22 * 81, 78),
              "  QSL    T  Totals   S  Sent   R  Rec'd   L  Label   P  Prt Report Label   " +
                  std::string(3, ' '));
    EXPECT_EQ(Menu(2, "x"), QslOutcome::Nothing);
    EXPECT_EQ(files.Read("HCONTACT.DAT"), before);
    // This must be checked before T is pressed: Esc and an unknown key leave the code at 0, while
    // T stores 513 in it.
    EXPECT_EQ(ctx.st.actionCode, 0);
    EXPECT_EQ(Menu(2, "t"), QslOutcome::Totals);
    EXPECT_EQ(ctx.st.actionCode, 513);
    EXPECT_TRUE(harness.printer.lines.empty());
}

TEST_F(QslCommands, MailingLabelGoesToThePrinterAsOneJob) {
    EXPECT_EQ(Menu(2, "L"), QslOutcome::Nothing);
    // A line without text goes out as a single blank, not as an empty string. The address, which
    // this contact lacks, leaves such a line between name and city, and three more fill the label
    // up to its eight lines.
    EXPECT_EQ(harness.printer.lines,
              (std::vector<std::string>{"    W8XYZ", "    John Smith", " ", "    Dayton, OH",
                                        "    USA", " ", " ", " "}));
    EXPECT_EQ(harness.printer.jobs, 1);
    EXPECT_EQ(harness.keys.LastShown().substr(24 * 81 + 30, 14), " .... OK .... ")
        << "on the terminal while the label prints";
    EXPECT_TRUE(logbook.errorTrapArmed);
}

TEST_F(QslCommands, PrinterTroubleAbandonsTheLabelWithANotice) {
    // The printer takes two lines and then reports the fault, so the label breaks off in the
    // middle and its job is never completed.
    harness.printer.FailAfter(2, PrinterStatus::OutOfPaper);
    std::string before = files.Read("HCONTACT.DAT");
    Menu(2, "P{Enter}");
    EXPECT_EQ(harness.printer.lines.size(), 2u) << "nothing more is printed";
    EXPECT_EQ(harness.printer.jobs, 0);
    EXPECT_EQ(harness.Text(25, 1, 54), "              Oops, check printer, press  ENTER       ");
    EXPECT_EQ(harness.suite->Screen().BellCount(), 1);
    // The Enter has gone to the notice; a key left here would mean that the operator was not made
    // to answer it.
    EXPECT_TRUE(harness.keys.Empty());
    EXPECT_EQ(files.Read("HCONTACT.DAT"), before);
    EXPECT_TRUE(logbook.errorTrapArmed);
}

// Keys typed while a slow printer takes a label came too late for it: they answer neither the
// notice of a failed label nor the logbook's next question.
TEST_F(QslCommands, KeysTypedWhileThePrinterTakesALabelAreDropped) {
    for (const char* key : {"L", "P"}) {
        std::string shown;
        // The callback holds a reference to this turn's local string, so it must be replaced
        // before anything prints after the loop, as is done below.
        harness.printer.whileJobEnds = [this, &shown] {
            shown = harness.keys.LastShown();
            harness.keys.TypeAhead("Y{Esc}");
        };
        Menu(2, key);
        EXPECT_TRUE(harness.keys.Empty()) << key;
        EXPECT_EQ(shown.substr(24 * 81 + 30, 14), " .... OK .... ") << key;
    }
    EXPECT_EQ(harness.printer.jobs, 2);

    // Eight is the full height of the label, so the fault comes when its lines have been taken,
    // not midway as in the test above.
    harness.printer.FailAfter(8, PrinterStatus::DeviceFault);
    // The Esc is already waiting when the job ends and must be dropped, while the Enter is pressed
    // for the notice. If the Esc were kept, it would answer the notice and leave the Enter over.
    harness.printer.whileJobEnds = [this] {
        harness.keys.TypeAhead("{Esc}");
        harness.keys.Press("{Enter}");
    };
    Menu(2, "L");
    EXPECT_TRUE(harness.keys.Empty()) << "the notice waited for the Enter pressed after the job";
    EXPECT_EQ(harness.Text(25, 15, 19), "Oops, check printer");
}

// A label printed as a run prints it: through a printer file.
class FileLabels : public QslCommands {
protected:
    static constexpr std::string_view kLabel =
        "    W8XYZ\r\n    John Smith\r\n \r\n    Dayton, OH\r\n    USA\r\n \r\n \r\n \r\n";

    // Prints the mailing label of record 2 to the printer file path, the keys typed.
    void PrintTo(const std::filesystem::path& path, const char* keys) {
        // Declared first, the printer is destroyed last, after the platform and the context that
        // are built on it.
        FilePrinter printer(path);
        Platform platform{harness.keys, harness.clock, *harness.drives, printer};
        Context run(ProgramStart{ctx.st, ctx.screen, platform});
        // This context is a new one, so the contact file has to be opened in it too; the set-up
        // record and the file selector come with ctx.st.
        OpenDataFile(run);
        run.st.currentRecord[kContactFile] = 2;
        harness.keys.Press(keys);
        QslMenu(run, logbook);
        EXPECT_TRUE(harness.keys.Empty()) << path;
    }
    // Line 25 at each wait for a key from the n-th on.
    std::vector<std::string> NoticesFrom(std::size_t n) const {
        std::vector<std::string> notices;
        const auto& screens = harness.keys.ScreensAtWaits();
        for (std::size_t i = n; i < screens.size(); ++i)
            notices.push_back(screens[i].substr(24 * 81, 80));
        return notices;
    }
};

// A label the disk cannot take is not in the printer file at all, and the operator is told as
// on any printer trouble; the next label goes in whole, once.
TEST_F(FileLabels, ALabelOnAFullDiskLeavesThePrinterFileAsItWas) {
    const std::string earlier = "an earlier job\r\n";
    files.Write("PRINTER.TXT", earlier);
    const std::filesystem::path path = files.Path("PRINTER.TXT");
    {
        // The label is 64 bytes long and its first two lines take 11 + 16 = 27, so room for 20
        // runs out within the second line. A printer writing line by line would leave a torn label
        // behind.
        testing::FileSizeLimit full(earlier.size() + 20);
        PrintTo(path, "L{Enter}");
    }
    EXPECT_EQ(files.Read("PRINTER.TXT"), earlier);
    EXPECT_EQ(harness.Text(25, 1, 54), "              Oops, check printer, press  ENTER       ");
    PrintTo(path, "L");
    EXPECT_EQ(files.Read("PRINTER.TXT"), earlier + std::string(kLabel));
}

// A printer file that is the contact file, however it is named, takes no label: the operator
// is told which file it is, then of the printer trouble, and the contact file is as it was.
TEST_F(FileLabels, APrinterFileThatIsTheContactFileTakesNothing) {
    const std::string before = files.Read("HCONTACT.DAT");
    const std::filesystem::path contacts = files.Path("HCONTACT.DAT");
    testing::TempDir elsewhere;
    const std::filesystem::path link = elsewhere.Path() / "printer.txt";
    // A hard link shares no path with the contact file and is no link to follow, so comparing
    // names cannot reveal it; only the identity of the file can.
    const std::filesystem::path hardLink = elsewhere.Path() / "lpt1.txt";
    std::filesystem::create_symlink(contacts, link);
    std::filesystem::create_hard_link(contacts, hardLink);
    for (const std::filesystem::path& printerFile :
         {contacts, files.Path("hcontact.dat"), std::filesystem::relative(contacts), link,
          hardLink}) {
        // Screens pile up over the turns of the loop, so each turn notes where its own begin.
        const std::size_t waits = harness.keys.ScreensAtWaits().size();
        PrintTo(printerFile, "L{Enter}{Enter}");
        EXPECT_EQ(files.Read("HCONTACT.DAT"), before) << printerFile;
        // The first new wait is the menu's, which takes the L; skipping it leaves the two notices.
        const std::vector<std::string> notices = NoticesFrom(waits + 1);
        ASSERT_EQ(notices.size(), 2u) << printerFile;
        EXPECT_EQ(notices[0].substr(0, 75),
                  "Printer file is the logbook's HCONTACT.DAT: nothing printed, press  ENTER  ")
            << printerFile;
        EXPECT_EQ(notices[1].substr(14, 19), "Oops, check printer") << printerFile;
    }
}

// Both labels as they print, byte for byte, for a contact with padded fields and a blank mode
// and an owner line with leading blanks; the label starts on its second line.
class GoldenLabels : public testing::RoutineTest {
protected:
    GoldenLabels() {
        using namespace contact_record;
        // The bare record in front stands as the default record, which makes the contact record 2.
        files.Write("HCONTACT.DAT",
                    testing::RecordWith(kLength) +
                        testing::RecordWith(kLength, {{kDate, "03-15-88"},
                                                      {kReportSent, " 59"},
                                                      {kReportReceived, "  5"},
                                                      {kTimeOn, "1430"},
                                                      {kStation, "W8XYZ"},
                                                      {kFrequency, "  14.250"},
                                                      {kName, "  John Smith"},
                                                      {kAddress, "12 Elm Street"},
                                                      {kCityLine, "Dayton, OH 45402"},
                                                      {kCountry, "USA"}}));
        ctx.st.setupCopy = testing::RecordWith(setup_record::kLength,
                                               {{setup_record::kLabelHeight, "10"},
                                                {setup_record::kLabelFirstLine, " 2"},
                                                {setup_record::kLabelMargin, "  5"},
                                                {setup_record::kReportLabelLine, "   73 de XQ0Z"}});
        ctx.st.fileSelector = kContactFile;
        OpenDataFile(ctx);
        ctx.st.currentRecord[kContactFile] = 2;
    }

    // The printed lines as the printer file holds them.
    std::string Printed() const {
        std::string bytes;
        for (const std::string& line : harness.printer.lines)
            bytes += line + "\r\n";
        return bytes;
    }

    static std::string Golden(const char* name) {
        auto path = std::filesystem::path(KESTREL_SOURCE_DIR) / "tests/logbook/golden" / name;
        // A missing file yields a text that names its path, so the comparison fails and says why.
        return ReadTextFile(path).value_or("missing " + path.string());
    }

    Logbook logbook;
};

TEST_F(GoldenLabels, MailingLabel) {
    // Called without the menu, the routine relies on the current record set by the fixture.
    PrintMailingLabel(ctx, logbook);
    EXPECT_EQ(Printed(), Golden("mailing_label.txt"));
}

TEST_F(GoldenLabels, ReportLabel) {
    PrintReportLabel(ctx, logbook);
    EXPECT_EQ(Printed(), Golden("report_label.txt"));
}

}  // namespace
}  // namespace kestrel
