// kwadif on logbooks of its own: export and import both ways, duplicates, QSL marks of new
// contacts, the record numbers taken, and the refusals, each leaving the logbook as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "adif/kwadif_status.hpp"
#include "adif/plain_text.hpp"
#include "kwadif_fixture.hpp"
#include "platform/drives.hpp"
#include "platform/exit_status.hpp"
#include "shared/journaled_files.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
namespace fs = std::filesystem;
using testing::ContactWith;
using testing::KwadifTest;

class Kwadif : public KwadifTest {};

// Every kind of field the logbook holds, and a deleted record among them; not in date order.
std::vector<std::string> EveryKindOfContact() {
    return {
        ContactWith({{cr::kStation, "K0ABC"}, {cr::kDate, "UNKNOWN "}, {cr::kQslMarks, "DD"}}),
        ContactWith({{cr::kStation, "G3ABC"},
                     {cr::kDate, "03-15-88"},
                     {cr::kTimeOn, "1530"},
                     {cr::kCountry, "England"},
                     {cr::kFurtherText, "Kent"},
                     {cr::kMode, "CW "},
                     {cr::kFrequency, "   7.025"},
                     {cr::kReportSent, "599"},
                     {cr::kReportReceived, "579"}}),
        "",
        ContactWith({{cr::kStation, "W0XYZ"},
                     {cr::kDate, "02-29-00"},
                     {cr::kTimeOn, "0001"},
                     {cr::kTimeOff, "0015"},
                     {cr::kFrequency, "  14.074"},
                     {cr::kMode, "FT8"},
                     {cr::kPower, "100"},
                     {cr::kNote, "a note on the QSO"},
                     {cr::kTenTen, "1234567"},
                     {cr::kAwardNumber, "   123"},
                     {cr::kName, "Jo"},
                     {cr::kAddress, "225 Main St"},
                     {cr::kState, "CT"},
                     {cr::kCityLine, "Newington, CT 06111"},
                     {cr::kCountry, "USA"},
                     {cr::kFurtherText, "Hartford"},
                     {cr::kQslMarks, "YD"}}),
        ContactWith({{cr::kStation, "3DA0XY"}, {cr::kDate, "03-15-88"}, {cr::kTimeOn, "1530"}}),
        ContactWith({{cr::kStation, "VP2E/W1ABC"}, {cr::kFrequency, "10368.10"}}),
    };
}

std::vector<std::string> Sorted(std::vector<std::string> records) {
    std::sort(records.begin(), records.end());
    return records;
}

TEST_F(Kwadif, ARoundTripGivesTheSameContactsAndTheSameFile) {
    WriteLogbook(EveryKindOfContact());
    const testing::KwadifRun first = Run({"export"});
    ASSERT_EQ(first.status, kwadif_status::kDone) << first.err;
    EXPECT_NE(first.out.find("<PROGRAMID:7>KESTREL"), std::string::npos);
    EXPECT_NE(first.out.find("<CREATED_TIMESTAMP:15>20250601 143000"), std::string::npos);
    // Contacts without a usable date or time on go out as they stand, told and counted.
    EXPECT_EQ(first.err,
              "kwadif: entry 1: no usable QSO_DATE or TIME_ON (date \"UNKNOWN\", time on blank): "
              "other programs refuse such a record\n"
              "kwadif: entry 6: no usable QSO_DATE or TIME_ON (time on blank): other programs "
              "refuse such a record\n"
              "kwadif: 5 contacts exported to standard output\n"
              "kwadif: without a usable date or time on, which other programs refuse: 2\n");
    // The date word first, then by date: 1988 (twice, in record order), 2000, 2024.
    std::vector<std::size_t> at;
    for (const char* call : {"K0ABC", "G3ABC", "3DA0XY", "W0XYZ", "VP2E/W1ABC"})
        at.push_back(first.out.find(call));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << first.out;
    const std::vector<std::string> contacts = Contacts();

    testing::TempDir empty;
    testing::LogbookFixture other(empty.Path());
    other.WriteContacts({});
    const std::string file = WriteFile("log.adi", first.out);
    const testing::KwadifRun import = Run({"import", file, "--logbook", empty.Path().string()});
    ASSERT_EQ(import.status, kwadif_status::kDone) << import.err;
    std::vector<std::string> imported;
    const std::string bytes = other.Read("HCONTACT.DAT");
    ASSERT_EQ(bytes.size(), 6 * cr::kLength);
    for (std::size_t at = cr::kLength; at < bytes.size(); at += cr::kLength)
        imported.push_back(bytes.substr(at, cr::kLength));
    EXPECT_EQ(Sorted(imported), Sorted(contacts));
    EXPECT_EQ(LogbookFaults(other), std::vector<std::string>{});

    const testing::KwadifRun second = Run({"export", "--logbook", empty.Path().string()});
    EXPECT_EQ(second.out, first.out);

    // Imported again, the file adds nothing: not even the contact of the date word.
    const testing::KwadifRun again = Run({"import", file, "--logbook", empty.Path().string()});
    EXPECT_EQ(again.status, kwadif_status::kDone);
    EXPECT_EQ(other.Read("HCONTACT.DAT"), bytes);
}

TEST_F(Kwadif, ExportWritesAFileWholeWithTheOptionO) {
    WriteLogbook({ContactWith({{cr::kTimeOn, "1200"}})});
    const std::string path = files.Path("out.adi").string();
    const testing::KwadifRun run = Run({"export", "-o", path});
    EXPECT_EQ(run.status, kwadif_status::kDone);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(files.Read("out.adi").find("<CALL:4>W1AW"), std::string::npos);
    EXPECT_FALSE(fs::exists(path + ".kestrel-new"));
    EXPECT_EQ(run.err, "kwadif: 1 contact exported to " + path + "\n");
    const std::string nowhere = files.Path("nowhere").string() + "/out.adi";
    const testing::KwadifRun refused = Run({"export", "-o", nowhere});
    EXPECT_EQ(refused.status, exit_status::kFileError);
    EXPECT_NE(refused.err.find("; nothing was changed."), std::string::npos) << refused.err;
}

// A logbook of only its default record exports a file of its header alone.
TEST_F(Kwadif, ExportOfALogbookWithoutContactsGivesTheHeaderAlone) {
    WriteLogbook({});
    const testing::KwadifRun run = Run({"export"});
    EXPECT_EQ(run.status, kwadif_status::kDone);
    EXPECT_EQ(run.out.substr(run.out.size() - 7), "<EOH>\r\n") << run.out;
    EXPECT_EQ(run.out.find("<CALL:"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "kwadif: 0 contacts exported to standard output\n");
}

// --since and --until keep the contacts of dates between them, both ends included; a contact
// without a date lies between none. Two-digit years follow the year rule (26 is 1926 in 2025).
TEST_F(Kwadif, ExportKeepsTheContactsOfTheDatesAsked) {
    WriteLogbook({ContactWith({{cr::kStation, "K1OLD"}, {cr::kDate, "01-05-26"}}),
                  ContactWith({{cr::kStation, "K1DEC"}, {cr::kDate, "12-31-23"}}),
                  ContactWith({{cr::kStation, "K1JAN"}, {cr::kDate, "01-05-24"}}),
                  ContactWith({{cr::kStation, "K1NOW"}, {cr::kDate, "06-01-25"}}),
                  ContactWith({{cr::kStation, "K1UNK"}, {cr::kDate, "UNKNOWN "}})});
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> calls;
    } cases[] = {
        {{}, {"K1UNK", "K1OLD", "K1DEC", "K1JAN", "K1NOW"}},
        {{"--since", "20240105"}, {"K1JAN", "K1NOW"}},
        {{"--since", "01-06-24"}, {"K1NOW"}},
        {{"--until", "12-31-23"}, {"K1OLD", "K1DEC"}},
        {{"--until", "19991231"}, {"K1OLD"}},
        {{"--since", "20231231", "--until", "01-05-24"}, {"K1DEC", "K1JAN"}},
        {{"--since", "20250602"}, {}},
    };
    const std::string calls[] = {"K1OLD", "K1DEC", "K1JAN", "K1NOW", "K1UNK"};
    for (const auto& c : cases) {
        std::vector<std::string> args{"export"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const testing::KwadifRun run = Run(args);
        EXPECT_EQ(run.status, kwadif_status::kDone) << run.err;
        std::vector<std::pair<std::size_t, std::string>> found;
        for (const std::string& call : calls) {
            const std::size_t at = run.out.find(call);
            if (at != std::string::npos) found.emplace_back(at, call);
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> written;
        for (const auto& [at, call] : found)
            written.push_back(call);
        EXPECT_EQ(written, c.calls) << args.back();
    }
}

TEST_F(Kwadif, ExportTellsOfCharactersWrittenAsAscii) {
    WriteLogbook({ContactWith({{cr::kName, "Jos\x82"}})});
    const testing::KwadifRun run = Run({"export"});
    EXPECT_EQ(run.status, kwadif_status::kChanged);
    EXPECT_NE(run.out.find("<NAME:4>Jose"), std::string::npos);
    EXPECT_NE(run.err.find("kwadif: entry 1: NAME: characters outside ASCII written as \"Jose\""),
              std::string::npos)
        << run.err;
}

TEST_F(Kwadif, ImportSkipsQsosAlreadyThereAndGivesMarksAsAnAddWould) {
    WriteLogbook({ContactWith({{cr::kTimeOn, "1200"}, {cr::kFrequency, "  14.020"}}), ""});
    const std::string file = WriteFile(
        "in.adi", testing::AdiText({
                      // W1AW as in the logbook, on another frequency of the same band: present.
                      "<CALL:4>W1AW<QSO_DATE:8>20240105<TIME_ON:6>120000<FREQ:6>14.250",
                      // Another time: new, worked before.
                      "<CALL:4>w1aw<QSO_DATE:8>20240105<TIME_ON:4>1300<BAND:3>20M",
                      "<CALL:5>DL1AB<QSO_DATE:8>20240106<TIME_ON:4>0900",
                      "<CALL:5>DL1AB<QSO_DATE:8>20240106<TIME_ON:4>0900",  // twice in the file
                      "<CALL:5>DL1AB<QSO_DATE:8>20240107<TIME_ON:4>0900<QSL_RCVD:1>Y",
                      "<CALL:5>DL1AB<QSO_DATE:8>20240108<TIME_ON:4>0900",
                  }));
    const testing::KwadifRun run = Run({"import", file});
    ASSERT_EQ(run.status, kwadif_status::kDone) << run.err;
    EXPECT_NE(run.err.find(": 6 QSOs read: 4 new, 2 duplicates skipped (in the logbook or earlier "
                           "in the files), 0 refused, "
                           "0 broken, 0 with a value cut or changed\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("kwadif: 4 QSOs imported into the logbook in "), std::string::npos);
    EXPECT_EQ(LogbookFaults(files), std::vector<std::string>{});
    struct Expected {
        int record;
        const char* call;
        const char* date;
        const char* marks;
    };
    // The deleted record 3 is taken first, then records after the last.
    for (const Expected& e : {Expected{3, "W1AW", "01-05-24", "DD"},
                              {4, "DL1AB", "01-06-24", "NN"},
                              {5, "DL1AB", "01-07-24", "DY"},
                              {6, "DL1AB", "01-08-24", "DD"}}) {
        const std::string record = files.Record("HCONTACT.DAT", cr::kLength, e.record);
        const std::string call = FieldText(record, cr::kStation);
        EXPECT_EQ(RightTrimmed(call), e.call) << e.record;
        EXPECT_EQ(FieldText(record, cr::kDate), e.date) << e.record;
        EXPECT_EQ(FieldText(record, cr::kQslMarks), e.marks) << e.record;
    }

    const std::vector<std::string> once = Snapshot();
    const testing::KwadifRun again = Run({"import", file});
    EXPECT_EQ(again.status, kwadif_status::kDone);
    EXPECT_NE(again.err.find("0 new, 6 duplicates skipped"), std::string::npos) << again.err;
    EXPECT_EQ(Snapshot(), once) << "nothing written";
}

TEST_F(Kwadif, ImportTellsEachFindingWithItsLineAndEndsWithStatusOne) {
    WriteLogbook({});
    const std::string file = WriteFile("in.adi",
                                       "<EOH>\n"
                                       "<CALL:4>K1AB<QSO_DATE:8>20240105<TIME_ON:4>1200"
                                       "<RST_SENT:4>5999<EOR>\n"
                                       "<QSO_DATE:8>20240105<EOR>\n"
                                       "<CALL:4>K1CD<QSO_DATE:8>20240105<TIME_ON:4>1300"
                                       "<EOR>\n"
                                       "<CALL:x>K1EF<EOR>\n");
    const testing::KwadifRun run = Run({"import", file});
    EXPECT_EQ(run.status, kwadif_status::kChanged);
    for (const std::string& line :
         {file + ":2: RST_SENT: ", file + ":3: refused: ", file + ":5: broken record skipped: ",
          std::string("4 QSOs read: 2 new, 0 duplicates skipped (in the logbook or earlier in the "
                      "files), 1 refused, 1 "
                      "broken, 0 with "
                      "a value cut or changed")}) {
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
    }
    EXPECT_EQ(Contacts().size(), 2u);
}

// Lengths that count UTF-8 characters are read by characters and told, the QSO taken whole;
// where reading by characters does not end the text left over, the field is reported (status 1).
TEST_F(Kwadif, ImportTellsOfLengthsThatCountCharacters) {
    WriteLogbook({});
    const struct {
        std::string name;
        int status;
        const char* says;
    } cases[] = {
        {"<NAME:6>J\xC3\xBCrgen", kwadif_status::kDone,
         "lengths that count UTF-8 characters instead of bytes, read by characters: 1"},
        {"<NAME:3>J\xC3\xBCrgen", kwadif_status::kChanged,
         ":2: NAME: text is left between its value and the next tag"},
    };
    for (const auto& c : cases) {
        const std::string file =
            WriteFile("in.adi", "<EOH>\n<CALL:5>DL1AB<QSO_DATE:8>20240105" +
                                    std::string("<TIME_ON:4>1200") + c.name + "<EOR>\n");
        const testing::KwadifRun run = Run({"import", "--dry-run", file});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST_F(Kwadif, ADryRunChecksAllAndWritesNothing) {
    WriteLogbook({ContactWith({}), ""});
    const std::vector<std::string> before = Snapshot();
    const std::string file = WriteFile("in.adi", testing::ManyQsos(20));
    const testing::KwadifRun run = Run({"import", "--dry-run", file});
    EXPECT_EQ(run.status, kwadif_status::kDone) << run.err;
    EXPECT_NE(run.err.find("kwadif: dry run: 20 QSOs would be imported"), std::string::npos)
        << run.err;
    EXPECT_EQ(Snapshot(), before);
}

// What is refused leaves every file of the logbook as it was.
class KwadifRefusal : public KwadifTest {
protected:
    void ExpectRefused(const std::vector<std::string>& args, int status, const std::string& says) {
        const std::vector<std::string> before = Snapshot();
        const testing::KwadifRun run = Run(args);
        EXPECT_EQ(run.status, status) << run.err;
        EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
        EXPECT_EQ(Snapshot(), before);
    }
};

TEST_F(KwadifRefusal, ALogbookInUse) {
    WriteLogbook({ContactWith({})});
    Drives other(WithJournaledFiles({folder.Path(), {}, {}}));
    other.DataFile("HCONTACT.DAT");
    const std::string file = WriteFile("in.adi", testing::ManyQsos(3));
    ExpectRefused({"import", file}, exit_status::kLogbookInUse,
                  "kwadif: This logbook (" + fs::canonical(folder.Path()).string() +
                      ") is open in another Kestrel run; nothing was changed.");
    // An export reads it beside the run instead.
    EXPECT_EQ(Run({"export"}).status, kwadif_status::kDone);
}

// An import that takes the logbook past what narrow links name moves its index to the wide form
// in the same operation, and says so once.
TEST_F(KwadifRefusal, AnImportPastNarrowLinksMovesTheIndexToTheWideForm) {
    std::vector<std::string> contacts;
    for (int i = 0; i < 9990; ++i)
        contacts.push_back(ContactWith({{cr::kTimeOn, std::to_string(1000 + i % 60)}}));
    contacts[5] = "";
    WriteLogbook(contacts);
    const std::string fits = WriteFile("fits.adi", testing::ManyQsos(9));
    testing::KwadifRun run = Run({"import", fits});
    EXPECT_EQ(run.status, kwadif_status::kDone);
    EXPECT_EQ(run.err.find("Index now wide"), std::string::npos) << run.err;
    EXPECT_EQ(files.Read("HCONTACT.KEY").size(), 9999u * 13);

    const std::string file = WriteFile("in.adi", testing::ManyQsos(29));
    run = Run({"import", file});
    EXPECT_EQ(run.status, kwadif_status::kDone) << run.err;
    EXPECT_NE(run.err.find("kwadif: 20 QSOs imported into the logbook in "), std::string::npos);
    EXPECT_NE(run.err.find("\nkwadif: Index now wide: programs of the original kind cannot read "
                           "it.\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Contacts().size(), 10018u);
    const std::string keys = files.Read("HCONTACT.KEY");
    EXPECT_TRUE(keys.starts_with(kWideKeyMark));
    EXPECT_EQ(keys.size(), 10019u * 23);
    EXPECT_EQ(testing::LogbookFaults(files), std::vector<std::string>{});
}

TEST_F(KwadifRefusal, FilesThatCannotBeRead) {
    WriteLogbook({ContactWith({})});
    const std::string good = WriteFile("good.adi", testing::ManyQsos(3));
    const std::string missing = files.Path("missing.adi").string();
    EXPECT_EQ(Run({"import", good, missing}).err,
              "kwadif: " + missing +
                  " cannot be read: No such file or directory; nothing was imported.\n");
    // Inputs that would never end, or never begin, are refused at once, before the lock: with
    // the logbook held by another run they are still told as unreadable.
    const std::string fifo = files.Path("pipe.adi").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        Drives other(WithJournaledFiles({folder.Path(), {}, {}}));
        other.DataFile("HCONTACT.DAT");
        const struct {
            std::string file;
            const char* why;
        } cases[] = {
            {missing, "No such file or directory"},
            {folder.Path().string(), "it is a folder"},
            {"/dev/zero", "it is a device, not a file"},
            {fifo, "it is a pipe, not a file"},
        };
        for (const auto& c : cases) {
            ExpectRefused(
                {"import", good, c.file}, kwadif_status::kUsage,
                "kwadif: " + c.file + " cannot be read: " + c.why + "; nothing was imported.\n");
        }
    }
    const std::string broken = WriteFile("broken.adi", "<CALL:4>W1AB<QSO_DATE:99999999999>");
    ExpectRefused({"import", broken}, kwadif_status::kChanged,
                  broken + ":1: broken record skipped: ");
}

// A file of another form is refused by what it is, with status 1, and nothing of it is taken;
// the files beside it go in. A header without records is an ADI file of no QSOs.
TEST_F(KwadifRefusal, FilesThatAreNotAdi) {
    WriteLogbook({ContactWith({})});
    const std::string good = WriteFile("good.adi", testing::ManyQsos(2));
    const std::string utf16 = std::string("\xFF\xFE") + std::string("<\0C\0A\0L\0L\0:\0");
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"", "it is empty"},
        {"\r\n  \n", "it is empty"},
        {"<?xml version=\"1.0\"?>\n<ADX><HEADER></HEADER><RECORDS></RECORDS></ADX>\n",
         "it is an ADX file"},
        {"\xEF\xBB\xBF<ADX><RECORDS/></ADX>", "it is an ADX file"},
        {"START-OF-LOG: 3.0\nQSO: 14000 CW 2024-01-05 1200 W1AW 599 K1AB 599\n",
         "it is a Cabrillo contest log"},
        {"call,qso_date,time_on\nK1AB,20240105,1200\n",
         "it looks like a table of comma-separated values (CSV)"},
        {"just some notes\n", "it holds no ADIF field"},
        {std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0<CALL:4>K1AB",
                     20),
         "it holds binary data (NUL bytes)"},
        {utf16, "it is UTF-16 text"},
        {std::string("<\0C\0A\0L\0L\0:\0"
                     "4\0>\0K\0",
                     18),
         "it is UTF-16 text"},
    };
    for (const auto& c : cases) {
        const std::string file = WriteFile("other.txt", c.text);
        const std::vector<std::string> before = Snapshot();
        const testing::KwadifRun run = Run({"import", "--dry-run", file, good});
        EXPECT_EQ(run.status, kwadif_status::kChanged) << c.says;
        EXPECT_NE(run.err.find("kwadif: " + file + ": refused, not an ADI file: " + c.says),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("2 QSOs would be imported"), std::string::npos) << run.err;
        EXPECT_EQ(Snapshot(), before);
    }
    const std::string headerOnly = WriteFile("empty.adi", "Exported by a logger\n<EOH>\n");
    const testing::KwadifRun run = Run({"import", headerOnly});
    EXPECT_EQ(run.status, kwadif_status::kDone) << run.err;
    EXPECT_NE(run.err.find("0 QSOs read"), std::string::npos) << run.err;
}

// An export never writes over a file of the logbook, however the file is named: it is refused
// before anything is written, naming the file, and every file of the logbook is as it was.
TEST_F(KwadifRefusal, AnExportOntoAFileOfTheLogbook) {
    WriteLogbook({ContactWith({})});
    WriteFile("KWOWNER.DAT", std::string(255, ' '));
    testing::TempDir elsewhere;
    const char* const logbookFiles[] = {"HCONTACT.DAT",    "HCONTACT.KEY",    "QXDELF01.DAT",
                                        "KWOWNER.DAT",     "hmcounty.DAT",    "Hmcounty.KEY",
                                        "kestrel-journal", "kestrel-rebuild", "QXALPHA.KEY",
                                        "QXKEY01.key",     "QXKEY010.key"};
    for (const char* name : logbookFiles) {
        const fs::path file = folder.Path() / name;
        const bool existed = fs::exists(file);
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const fs::path link = elsewhere.Path() / (std::string(name) + ".adi");
        fs::create_symlink(file, link);
        std::vector<fs::path> namings{file, folder.Path() / ".." / folder.Path().filename() / lower,
                                      fs::relative(file), link};
        if (existed) {
            const fs::path hardLink = elsewhere.Path() / (std::string(name) + ".hard");
            fs::create_hard_link(file, hardLink);
            namings.push_back(hardLink);
        }
        for (const fs::path& output : namings) {
            const std::string setup = files.Read("KWOWNER.DAT");
            ExpectRefused({"export", "-o", output.string()}, kwadif_status::kUsage,
                          "kwadif: " + output.string() + " is " + name + " of the logbook in ");
            EXPECT_EQ(fs::exists(file), existed) << output;
            EXPECT_EQ(files.Read("KWOWNER.DAT"), setup) << output;
        }
    }
    // The same names elsewhere are files like any other.
    const fs::path other = elsewhere.Path() / "HCONTACT.DAT";
    EXPECT_EQ(Run({"export", "-o", other.string()}).status, kwadif_status::kDone);
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(KwadifRefusal, UsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "no command given"},
        {{"list"}, "unknown command \"list\""},
        {{"import"}, "import needs the ADI files"},
        {{"import", "a.adi", "--logbook"}, "--logbook needs"},
        {{"import", "a.adi", "-o", "b.adi"}, "unknown option -o for import"},
        {{"export", "--dry-run"}, "unknown option --dry-run for export"},
        {{"export", "a.adi"}, "export takes no file names"},
        {{"export", "-o", "a", "-o", "b"}, "-o given twice"},
        {{"export", "--since"}, "--since needs a date"},
        {{"export", "--since", "2024-01-05"}, "--since \"2024-01-05\" is not a date"},
        {{"export", "--until", "02-30-24"}, "--until \"02-30-24\" is not a date"},
        {{"export", "--until", "yesterday"}, "is not a date: YYYYMMDD or MM-DD-YY"},
        {{"export", "--since", "20240101", "--since", "20240102"}, "--since given twice"},
        {{"import", "a.adi", "--since", "20240101"}, "unknown option --since for import"},
    };
    for (const auto& c : cases) {
        const testing::KwadifRun run = Run(c.args);
        EXPECT_EQ(run.status, kwadif_status::kUsage) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("(kwadif --help tells how to use it)"), std::string::npos);
    }
    const testing::KwadifRun help = Run({"import", "--help"});
    EXPECT_EQ(help.status, kwadif_status::kDone);
    EXPECT_NE(help.out.find("kwadif import FILE... [--logbook DIR] [--dry-run]"),
              std::string::npos);
}

}  // namespace
}  // namespace kestrel
