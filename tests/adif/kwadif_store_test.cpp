// kwadif with the extension store: what an import brings beyond the contact record comes back
// on export, the logbook's own values win where they were changed, and a logbook without such
// fields has no store.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "adif/adif_reader.hpp"
#include "adif/extension_fields.hpp"
#include "adif/kwadif_status.hpp"
#include "adif/plain_text.hpp"
#include "kwadif_fixture.hpp"
#include "platform/journal.hpp"
#include "shared/field_store.hpp"
#include "shared/journaled_files.hpp"
#include "shared/record_layout.hpp"
#include "support/before_or_after.hpp"
#include "support/fault_injection.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
namespace fs = std::filesystem;
using testing::ContactWith;
using testing::KwadifTest;

class KwadifStore : public KwadifTest {};

// The records of an ADI text, each as its fields.
std::vector<AdifRecord> Records(const std::string& text) {
    std::istringstream in(text);
    AdifReader reader(in);
    std::vector<AdifRecord> records;
    AdifRecord record;
    std::string reason;
    for (ReadStatus status; (status = reader.Next(record, reason)) != ReadStatus::kEnd;)
        if (status == ReadStatus::kRecord) records.push_back(record);
    return records;
}

// Whether the record has a field of that name, in any case, with exactly that value.
bool Holds(const AdifRecord& record, const AdifField& wanted) {
    return std::any_of(record.fields.begin(), record.fields.end(), [&](const AdifField& f) {
        return SameName(f.name, wanted.name) && f.value == wanted.value;
    });
}

TEST_F(KwadifStore, AnImportAndAnExportGiveBackEveryFieldOfTheFile) {
    struct Case {
        const char* what;
        std::string header;
        std::string record;
    } cases[] = {
        {"a digital-mode program's log", "",
         "<call:5>K1ABC <gridsquare:6>FN42ab <mode:4>MFSK <submode:3>FT4 <rst_sent:3>-10 "
         "<qso_date:8>20240105 <time_on:6>123456 <time_off:6>123612 <band:3>20m "
         "<freq:9>14.074123 <station_callsign:5>W9XYZ <my_gridsquare:6>EN52wa"},
        {"a submode the mode code cannot show", "",
         "<CALL:4>W1AW <QSO_DATE:8>20240105 <TIME_ON:4>1200 <MODE:3>PSK <SUBMODE:5>PSK63"},
        {"a submode beside a mode it does not belong to", "",
         "<CALL:4>W1AW <QSO_DATE:8>20240105 <TIME_ON:4>1200 <MODE:3>SSB <SUBMODE:5>PSK31"},
        {"values cut to their fields", "",
         "<CALL:4>W1AW <QSO_DATE:8>20240105 <TIME_ON:4>1200 "
         "<NAME:41>Johannes Maximilian Friedrich von Habsburg <COUNTRY:24>UNITED STATES OF "
         "AMERICA <ADDRESS:29>12 Long Road\r\nSpringfield OH"},
        {"UTF-8 names", "",
         "<CALL:5>DL1AB <QSO_DATE:8>20240105 <TIME_ON:4>1200 <NAME:15>J\xC3\xBCrgen M\xC3\xBCller "
         "<QTH:9>K\xC3\xB6ln Ost"},
        {"a contest export", "",
         "<CALL:4>K5ZD <QSO_DATE:8>20240105 <TIME_ON:4>1200 <CONTEST_ID:10>CQ-WW-SSB <STX:3>101 "
         "<SRX:2>57 <SRX_STRING:2>5A <RST_SENT:2>59"},
        {"a QSL service's marks", "",
         "<CALL:4>W1AW <QSO_DATE:8>20240105 <TIME_ON:4>1200 <QSL_SENT:1>R <LOTW_QSL_RCVD:1>Y "
         "<LOTW_QSLRDATE:8>20240201 <EQSL_QSL_RCVD:1>N"},
        {"user and application fields",
         "<OWNER:5>W9XYZ <USERDEF1:19:E>SweaterSize,{S,M,L} <USERDEF2:8:N>ShoeSize <USERDEF:3>bad "
         "<EOH>",
         "<CALL:4>W1AW <QSO_DATE:8>20240105 <TIME_ON:4>1200 <SWEATERSIZE:1>M <ShoeSize:2>11 "
         "<APP_LOGGER_X:3:S>abc"},
    };
    for (const Case& c : cases) {
        const fs::path logbook = folder.Path() / c.what;
        fs::create_directories(logbook);
        const std::string text = c.header + "\n" + c.record + " <EOR>\n";
        const std::string file = WriteFile(std::string(c.what) + ".adi", text);
        const testing::KwadifRun in = RunIn(logbook, {"import", file});
        EXPECT_EQ(in.status, kwadif_status::kDone) << c.what << "\n" << in.err;
        const testing::KwadifRun out = RunIn(logbook, {"export"});
        std::vector<AdifRecord> exported = Records(out.out);
        ASSERT_EQ(exported.size(), 1u) << c.what << "\n" << out.out;
        const std::vector<AdifRecord> read = Records(text);
        for (const AdifField& field : read.front().fields)
            EXPECT_TRUE(Holds(exported.front(), field))
                << c.what << ": " << field.name << "=" << field.value << "\n"
                << out.out;
        if (!c.header.empty()) {
            EXPECT_NE(out.out.find("<USERDEF1:19:E>SweaterSize,{S,M,L}"), std::string::npos);
            EXPECT_NE(out.out.find("<USERDEF2:8:N>ShoeSize"), std::string::npos);
        }
    }
}

TEST_F(KwadifStore, ALogbookWithoutFieldsBeyondItsRecordsHasNoStore) {
    const std::string file = WriteFile("plain.adi",
                                       "<CALL:4>W1AW <QSO_DATE:8>20240105 <TIME_ON:4>1200 "
                                       "<FREQ:6>14.074 <MODE:3>FT8 <QSL_SENT:1>N <EOR>\n");
    EXPECT_EQ(Run({"import", file}).status, kwadif_status::kDone);
    EXPECT_EQ(Contacts().size(), 1u);
    EXPECT_FALSE(fs::exists(folder.Path() / kFieldStoreName));
}

// Two contacts whose imports defined their user field each in its own way: the export's header
// gives the definition of the first contact it writes, whatever the order of the store.
TEST_F(KwadifStore, AUserFieldIsDefinedAsByTheFirstContactWritten) {
    const fs::path logbook = folder.Path() / "sizes";
    fs::create_directories(logbook);
    const std::string later = WriteFile("later.adi",
                                        "<USERDEF1:14:E>Size,{S,M,L,X} <EOH>\n<CALL:4>W1AW "
                                        "<QSO_DATE:8>20240110 <TIME_ON:4>1200 <SIZE:1>M <EOR>\n");
    const std::string earlier =
        WriteFile("earlier.adi",
                  "<USERDEF1:4:N>Size <EOH>\n<CALL:4>K1AB "
                  "<QSO_DATE:8>20240105 <TIME_ON:4>1200 <SIZE:2>11 <EOR>\n");
    ASSERT_EQ(RunIn(logbook, {"import", later}).status, kwadif_status::kDone);
    ASSERT_EQ(RunIn(logbook, {"import", earlier}).status, kwadif_status::kDone);
    const struct {
        std::vector<std::string> args;
        std::string definition;
    } cases[] = {
        {{"export"}, "<USERDEF1:4:N>Size\r\n"},
        {{"export", "--since", "20240106"}, "<USERDEF1:14:E>Size,{S,M,L,X}\r\n"},
        {{"export", "--until", "20240101"}, ""},
    };
    for (const auto& c : cases) {
        const testing::KwadifRun out = RunIn(logbook, c.args);
        const std::string header = out.out.substr(0, out.out.find("<EOH>"));
        const std::size_t at = header.find("<USERDEF");
        EXPECT_EQ(at == std::string::npos ? "" : header.substr(at), c.definition)
            << c.args.back() << "\n"
            << out.out;
    }
}

TEST_F(KwadifStore, AValueLostOnTheWayEndsWithStatusOne) {
    // Text left after a value that reading by characters does not end: the value may be cut.
    const std::string file = WriteFile(
        "lost.adi",
        "<CALL:4>W1AW <QSO_DATE:8>20240105 <TIME_ON:4>1200 <NAME:3>J\xC3\xBCrgen <EOR>\n");
    EXPECT_EQ(Run({"import", file}).status, kwadif_status::kChanged);
}

// An import killed or cut off at any of its writes leaves the contacts and the store as they were
// before it or as they are after it, together: the store made by it, and the store grown by it.
TEST_F(KwadifStore, AnImportEndedAtAnyWriteLeavesContactsAndStoreTogether) {
    constexpr std::uint64_t kNever = ~std::uint64_t{0};
    const std::vector<std::string> names = {"HCONTACT.DAT", "HCONTACT.KEY", "QXDELF01.DAT",
                                            std::string(kFieldStoreName)};
    auto snapshot = [&] {
        std::vector<std::string> all;
        for (const std::string& name : names)
            all.push_back(fs::exists(files.Path(name)) ? files.Read(name) : "none");
        return all;
    };
    const std::string first = WriteFile(
        "first.adi", testing::AdiText({"<CALL:4>K1AB <QSO_DATE:8>20240105 <TIME_ON:4>1200 "
                                       "<GRIDSQUARE:4>FN42"}));
    const std::string second = WriteFile(
        "second.adi",
        testing::AdiText({"<CALL:4>K2CD <QSO_DATE:8>20240106 <TIME_ON:4>1300 <GRIDSQUARE:4>FN31",
                          "<CALL:4>K3EF <QSO_DATE:8>20240107 <TIME_ON:6>140005"}));
    for (bool storeBefore : {false, true}) {
        SCOPED_TRACE(storeBefore ? "a store there before" : "no store before");
        WriteLogbook({ContactWith({{cr::kStation, "W1AW"}, {cr::kTimeOn, "1000"}})});
        fs::remove(files.Path(kFieldStoreName));
        fs::remove(files.Path(kJournalName));
        if (storeBefore) {
            ASSERT_FALSE(testing::RunUntilFault(kNever, [&] { Run({"import", first}); }));
        }
        const std::vector<std::string> before = snapshot();
        ASSERT_EQ(before.back() == "none", !storeBefore);
        const auto prepare = [&] {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (before[i] == "none")
                    fs::remove(files.Path(names[i]));
                else
                    files.Write(names[i], before[i]);
            }
            fs::remove(files.Path(kJournalName));
        };
        const auto operation = [&] { Run({"import", second}); };
        prepare();
        ASSERT_FALSE(testing::RunUntilFault(kNever, operation));
        const std::vector<std::string> after = snapshot();
        ASSERT_NE(after[0], before[0]);
        ASSERT_NE(after[3], before[3]);
        testing::ExpectBeforeOrAfterAtEveryEnd(
            folder.Path(), prepare, operation,
            [&] {
                RollbackJournal(folder.Path(), JournaledFiles()).Recover();
                std::vector<std::string> found = snapshot();
                // A store the undone operation made is left empty, which reads as none.
                if (found.back().empty()) found.back() = "none";
                return found;
            },
            before, after);
    }
}

// A contact the logbook changed keeps its own values; the store's whole text serves only while
// the record holds what it made of it.
TEST(ExportWholeContact, TheRecordWinsWhereTheLogbookChangedIt) {
    const std::string longName = "Johannes Maximilian Friedrich von Habsburg";
    struct Case {
        const char* what;
        testing::Placed record;
        StoredField kept;
        std::string expected;  // the value written for the field
    } cases[] = {
        {"a name cut short",
         {{cr::kName, "Johannes Maximilian Friedrich"}},
         {"NAME", "", longName},
         longName},
        {"a name changed since", {{cr::kName, "Fred"}}, {"NAME", "", longName}, "Fred"},
        {"a frequency of more decimals",
         {{cr::kFrequency, "  14.074"}},
         {"FREQ", "", "14.074123"},
         "14.074123"},
        {"a frequency changed since",
         {{cr::kFrequency, "   7.040"}},
         {"FREQ", "", "14.074123"},
         "7.040"},
        {"a submode of the mode", {{cr::kMode, "PSK"}}, {"SUBMODE", "", "PSK63"}, "PSK63"},
        {"a submode of a mode changed since", {{cr::kMode, "CW "}}, {"SUBMODE", "", "PSK63"}, ""},
    };
    for (const Case& c : cases) {
        AdifRecord written;
        AdifRecordSink sink(written);
        ExportWholeContact(ContactWith(c.record), {c.kept}, {{2025, 6, 1}}, "", sink);
        const AdifField* field = written.Find(c.kept.name);
        EXPECT_EQ(field ? field->value : "", c.expected) << c.what;
    }
}

TEST(ExportWholeContact, AModeKeptWithItsSubmodeServesOnlyWhileTheRecordHoldsTheirCode) {
    const std::vector<StoredField> kept = {{"SUBMODE", "", "PSK31"}, {"MODE", "", "ssb"}};
    for (const auto& [mode, submode] :
         std::vector<std::pair<std::string, std::string>>{{"SSB", "PSK31"}, {"CW ", ""}}) {
        AdifRecord written;
        AdifRecordSink sink(written);
        ExportWholeContact(ContactWith({{cr::kMode, mode}}), kept, {{2025, 6, 1}}, "", sink);
        const AdifField* field = written.Find("SUBMODE");
        EXPECT_EQ(field ? field->value : "", submode) << mode;
    }
}

TEST(ExportWholeContact, WritesTheOwnersCallWhereAContactHasNone) {
    const std::string contact = ContactWith({});
    for (const auto& [kept, expected] :
         std::vector<std::pair<std::vector<StoredField>, std::string>>{
             {{}, "N0OWN"}, {{{"station_callsign", "", "W9XYZ"}}, "W9XYZ"}}) {
        AdifRecord written;
        AdifRecordSink sink(written);
        ExportWholeContact(contact, kept, {{2025, 6, 1}}, "N0OWN ", sink);
        ASSERT_NE(written.Find("STATION_CALLSIGN"), nullptr);
        EXPECT_EQ(written.Find("STATION_CALLSIGN")->value, expected);
    }
}

}  // namespace
}  // namespace kestrel
