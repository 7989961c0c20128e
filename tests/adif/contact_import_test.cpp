/*
 * Checks how an ADIF record becomes one fixed-width contact record of the logbook, along with
 * notes of what was changed, corrected, left out or refused. The first test starts from file text
 * and goes through AdifReader; the others build the record in memory with Record or Qso and pass
 * it to ImportContact, then compare spans of the contact by way of FieldText. Notes are checked
 * beside the contact, since a value stored in a lossy form must also be reported. Today's date and
 * the answer to the worked-before question are handed in, so the results depend on neither the
 * clock nor a logbook.
 */
#include "adif/contact_import.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "adif/adif_reader.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
using NameValue = std::pair<std::string, std::string>;

// Fixed so that two-digit years read the same whenever the tests run: against 2025, 25 means 2025
// and 26 means 1926. Moving it to another year changes the expected results of the date rows.
const CivilDate kToday{2025, 6, 1};

// Holds exactly the fields given, in their order and with no defaults added, which lets the
// refusal test leave CALL out.
AdifRecord Record(const std::vector<NameValue>& fields) {
    AdifRecord record;
    record.line = 7;
    for (const auto& [name, value] : fields)
        record.fields.push_back({name, value, value.size()});
    return record;
}

// A QSO of the three fields every record needs, with fields given in place of them or added.
AdifRecord Qso(const std::vector<NameValue>& fields = {}) {
    AdifRecord record = Record({{"CALL", "W1AW"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1230"}});
    for (const auto& [name, value] : fields) {
        // A given field takes the place of the default of the same name, so the defaults keep
        // their position. An empty value counts as given: {"QSO_DATE", ""} leaves a QSO_DATE
        // without content, not the default 20240105.
        auto same = std::ranges::find(record.fields, name, &AdifField::name);
        if (same != record.fields.end()) {
            *same = {name, value, value.size()};
        } else {
            record.fields.push_back({name, value, value.size()});
        }
    }
    return record;
}

ImportedContact Import(const AdifRecord& record, bool workedBefore = false) {
    return ImportContact(record,
                         {kToday, [workedBefore](std::string_view) { return workedBefore; }});
}

std::string NotedFields(const RecordNotes& notes) {
    std::string fields;
    for (const FieldChange& change : notes.changes)
        fields += (fields.empty() ? "" : " ") + change.field;
    return fields;
}

TEST(ContactImport, LaysOutAFileOfADigitalModeProgramAsTheLogbookWould) {
    std::istringstream file(
        "WSJT-X ADIF Export<eoh>\n"
        "<call:6>DL1ABC <gridsquare:4>JO62 <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>-03 "
        "<qso_date:8>20240105 <time_on:6>123015 <qso_date_off:8>20240105 <time_off:6>123115 "
        "<band:3>20m <freq:9>14.075123 <station_callsign:5>W1XYZ <my_gridsquare:6>FN31pr <eor>\n");
    AdifReader reader(file);
    AdifRecord record;
    std::string reason;
    ASSERT_EQ(reader.Next(record, reason), ReadStatus::kRecord) << reason;
    ImportedContact imported = Import(record);
    // Starting from blanks and comparing the whole record also proves that spans without a value
    // in the file, such as the name and the power, stay blank.
    std::string expected(cr::kLength, ' ');
    PutField(expected, cr::kDate, "01-05-24");
    PutField(expected, cr::kReportSent, "-10");
    PutField(expected, cr::kReportReceived, "-03");
    PutField(expected, cr::kMode, "FT8");
    PutField(expected, cr::kTimeOn, "1230");
    PutField(expected, cr::kStation, "DL1ABC");
    PutField(expected, cr::kTimeOff, "1231");
    // 14.075123 MHz is kept to the kHz, right-aligned in eight characters. The digits below a kHz
    // are dropped without a note, and BAND agrees with the frequency, so nothing is reported.
    PutField(expected, cr::kFrequency, "  14.075");
    PutField(expected, cr::kCallKey, "F 1ABCDL");
    PutField(expected, cr::kQslMarks, "NN");
    EXPECT_EQ(imported.contact, expected);
    EXPECT_EQ(NotedFields(imported.notes), "") << "a clean import";
    EXPECT_EQ(imported.notes.place, 2u);
    // Names come back in upper case and in the order of the file. TIME_OFF has a place but
    // QSO_DATE_OFF has none, and BAND is not listed because it goes with the frequency.
    EXPECT_EQ(imported.notes.leftOut,
              (std::vector<std::string>{"GRIDSQUARE", "QSO_DATE_OFF", "STATION_CALLSIGN",
                                        "MY_GRIDSQUARE"}));
}

TEST(ContactImport, MapsEachFieldToItsPlace) {
    struct Case {
        std::vector<NameValue> fields;
        FieldSpan span;
        std::string text;   // the content of the span, blanks after it left out
        const char* noted;  // the fields with a change reported
    } cases[] = {
        // dates and the year rule
        {{{"QSO_DATE", "19991231"}}, cr::kDate, "12-31-99", ""},
        {{{"QSO_DATE", "2023-01-05"}}, cr::kDate, "01-05-23", ""},
        {{{"QSO_DATE", "19250101"}}, cr::kDate, "01-01-25", "QSO_DATE"},  // reads as 2025
        {{{"QSO_DATE", "20260101"}}, cr::kDate, "01-01-26", "QSO_DATE"},  // reads as 1926
        {{{"QSO_DATE", ""}, {"APP_KESTREL_DATE", "UNKNOWN"}}, cr::kDate, "UNKNOWN ", ""},
        {{{"QSO_DATE", ""}}, cr::kDate, "        ", "QSO_DATE"},
        {{{"APP_KESTREL_DATE", "NEVER"}}, cr::kDate, "01-05-24", ""},  // QSO_DATE wins
        // times
        {{{"TIME_ON", "123456"}}, cr::kTimeOn, "1234", ""},
        {{{"TIME_ON", ""}}, cr::kTimeOn, "    ", ""},
        {{{"TIME_ON", ""}, {"APP_KESTREL_TIME_ON", "2400"}}, cr::kTimeOn, "2400", ""},
        {{{"TIME_OFF", "0931"}}, cr::kTimeOff, "0931", ""},
        {{{"TIME_OFF", "2561"}}, cr::kTimeOff, "    ", "TIME_OFF"},
        // frequencies and bands
        {{{"FREQ", "7.0745"}}, cr::kFrequency, "   7.075", ""},
        {{{"FREQ", "144.3"}, {"BAND", "2M"}}, cr::kFrequency, " 144.300", ""},
        {{{"FREQ", "14.074"}, {"BAND", "40m"}}, cr::kFrequency, "   7.000", "FREQ"},
        {{{"FREQ", "14074"}, {"BAND", "20m"}}, cr::kFrequency, "  14.000", "FREQ"},
        {{{"FREQ", "14.074"}, {"BAND", "11m"}}, cr::kFrequency, "  14.074", "BAND"},
        {{{"FREQ", "10368.1234"}}, cr::kFrequency, "10368.12", "FREQ"},
        {{{"FREQ", "0.13779"}}, cr::kFrequency, "   0.138", "FREQ"},  // rounded out of 2190m
        {{{"FREQ", "123456789"}}, cr::kFrequency, "        ", "FREQ"},
        {{{"FREQ", "14.074MHz"}}, cr::kFrequency, "        ", "FREQ"},
        {{{"FREQ", "abc"}, {"BAND", "20m"}}, cr::kFrequency, "  14.000", "FREQ"},
        {{{"BAND", "20m"}}, cr::kFrequency, "  14.000", ""},
        {{{"BAND", "5m"}}, cr::kFrequency, "  54.001", ""},
        {{{"BAND", "3cm"}}, cr::kFrequency, "10000.00", ""},
        {{{"BAND", "11m"}}, cr::kFrequency, "        ", "BAND"},
        {{{"APP_KESTREL_FREQ", "   0.000"}}, cr::kFrequency, "   0.000", ""},
        // modes
        {{{"MODE", "SSB"}, {"SUBMODE", "USB"}}, cr::kMode, "USB", ""},
        {{{"MODE", "rtty"}}, cr::kMode, "RTT", ""},
        {{{"MODE", "DOMINO"}}, cr::kMode, "DOM", "MODE"},
        {{{"APP_KESTREL_MODE", "XY"}}, cr::kMode, "XY ", ""},
        // power
        {{{"TX_PWR", "100"}}, cr::kPower, "100 ", ""},
        {{{"TX_PWR", "1500"}}, cr::kPower, "1500", ""},
        {{{"TX_PWR", "100.00"}}, cr::kPower, "100 ", ""},
        {{{"TX_PWR", "12.345"}}, cr::kPower, "12.3", "TX_PWR"},
        {{{"APP_KESTREL_POWER", "QRP"}}, cr::kPower, "QRP ", ""},
        // reports
        {{{"RST_SENT", "59"}}, cr::kReportSent, " 59", ""},
        {{{"RST_SENT", "599"}}, cr::kReportSent, "599", ""},
        {{{"RST_SENT", "-3"}}, cr::kReportSent, " -3", ""},
        {{{"RST_RCVD", "+05"}}, cr::kReportReceived, "+05", ""},
        {{{"RST_RCVD", "5NN"}}, cr::kReportReceived, "5NN", ""},
        {{{"RST_RCVD", "59+10dB"}}, cr::kReportReceived, "59+", "RST_RCVD"},
        // text
        {{{"NAME", "Hiram Percy"}}, cr::kName, "Hiram Percy", ""},
        {{{"NAME", std::string(32, 'x')}}, cr::kName, std::string(30, 'x'), "NAME"},
        {{{"NAME", "Bob    "}}, cr::kName, "Bob", ""},
        {{{"NAME", "Bob"}, {"ADDRESS", "Bob\r\n225 Main St\r\nNewington CT\r\n"}},
         cr::kAddress,
         "225 Main St, Newington CT",
         ""},
        {{{"QTH", "Newington, CT 06111"}}, cr::kCityLine, "Newington, CT 06111", ""},
        {{{"COUNTRY", "United States of America"}}, cr::kCountry, "United States o", "COUNTRY"},
        {{{"TEN_TEN", "12345"}}, cr::kTenTen, "12345", ""},
        {{{"APP_KESTREL_TEN_TEN", "A-12"}}, cr::kTenTen, "A-12", ""},
        {{{"APP_KESTREL_AWARD", "   123"}}, cr::kAwardNumber, "   123", ""},
        {{{"COMMENT", "nice signal"}, {"NOTES", "other"}}, cr::kNote, "nice signal", ""},
        {{{"NOTES", "line one\r\nline two"}}, cr::kNote, "line one; line two", ""},
        // state and county
        {{{"STATE", "ct"}}, cr::kState, "CT", ""},
        {{{"STATE", "ON"}}, cr::kState, "  ", "STATE"},
        {{{"APP_KESTREL_STATE", "??"}}, cr::kState, "??", ""},
        {{{"STATE", "MA"}, {"CNTY", "MA,Middlesex"}}, cr::kFurtherText, "Middlesex", ""},
        {{{"CNTY", "MA,Middlesex"}}, cr::kState, "MA", ""},
        {{{"STATE", "NH"}, {"CNTY", "MA,Middlesex"}}, cr::kState, "NH", "CNTY"},
        {{{"STATE", "NH"}, {"CNTY", "MA,Middlesex"}}, cr::kFurtherText, "Middlesex", "CNTY"},
        {{{"CNTY", "Hokkaido"}}, cr::kFurtherText, "Hokkaido", ""},
        {{{"APP_KESTREL_COUNTY", "QSL via EA5XX"}}, cr::kFurtherText, "QSL via EA5XX", ""},
        // QSL marks
        {{{"QSL_SENT", "Y"}, {"QSL_RCVD", "n"}}, cr::kQslMarks, "YN", ""},
        {{{"QSL_SENT", "N"}, {"QSL_RCVD", "V"}}, cr::kQslMarks, "NY", ""},
        {{{"QSL_SENT", "R"}, {"QSL_RCVD", "I"}}, cr::kQslMarks, "NN", "QSL_SENT QSL_RCVD"},
        {{{"QSL_SENT", "Q"}, {"QSL_RCVD", "Q"}}, cr::kQslMarks, "NN", "QSL_SENT QSL_RCVD"},
        {{{"APP_KESTREL_QSL_SENT", "D"}, {"APP_KESTREL_QSL_RCVD", "D"}}, cr::kQslMarks, "DD", ""},
        {{}, cr::kQslMarks, "NN", ""},
    };
    for (const Case& c : cases) {
        std::string description;
        for (const auto& [name, value] : c.fields)
            description += name + "=" + value + " ";
        ImportedContact imported = Import(Qso(c.fields));
        // A refused record has an empty contact, so the test stops here before FieldText looks for
        // a span in it.
        ASSERT_FALSE(imported.notes.Refused()) << description << imported.notes.refusal;
        std::string expected = c.text;
        expected.resize(static_cast<std::size_t>(c.span.length), ' ');
        EXPECT_EQ(FieldText(imported.contact, c.span), expected) << description;
        EXPECT_EQ(NotedFields(imported.notes), c.noted) << description;
    }
}

// A value that disagrees with another field is told, and given back as the file had it for
// whatever keeps the file's values; the record holds the sound one.
TEST(ContactImport, GivesBackTheValuesItSetsRight) {
    // Two fields of the file contradict each other in these rows: FREQ against BAND, where the
    // band wins, and CNTY against STATE, where the state wins and the county's name is still kept.
    const struct {
        std::vector<NameValue> fields;
        // The field name, a colon and the full reason. The hint about kHz belongs to 14074 alone,
        // since a thousandth of it, 14.074, lies in the 20m band; 7.074 gets no such hint.
        const char* reason;
        FileValue given;
    } cases[] = {
        {{{"FREQ", "14074"}, {"BAND", "20M"}},
         "FREQ: 14074 MHz lies outside 20M (it looks like a frequency in kHz); the band's 14.000 "
         "is kept",
         {"FREQ", "14074"}},
        {{{"FREQ", "7.074"}, {"BAND", "20m"}},
         "FREQ: 7.074 MHz lies outside 20m; the band's 14.000 is kept",
         {"FREQ", "7.074"}},
        {{{"STATE", "CT"}, {"CNTY", "MA,Middlesex"}},
         "CNTY: \"MA,Middlesex\" names the state MA, STATE is CT; the county is kept without it",
         {"CNTY", "MA,Middlesex"}},
    };
    for (const auto& c : cases) {
        const ImportedContact imported = Import(Qso(c.fields));
        ASSERT_EQ(imported.notes.changes.size(), 1u) << c.reason;
        EXPECT_EQ(imported.notes.changes[0].field + ": " + imported.notes.changes[0].reason,
                  c.reason);
        ASSERT_EQ(imported.notes.corrected.size(), 1u) << c.reason;
        EXPECT_EQ(imported.notes.corrected[0].field, c.given.field);
        EXPECT_EQ(imported.notes.corrected[0].value, c.given.value);
        // Stays false even where the contact holds the band's 14.000, since the file did give a
        // FREQ of its own.
        EXPECT_FALSE(imported.notes.frequencyFromBand) << c.reason;
    }
}

// Pins the exact wording and the order of the notes. The record holds NAME before MODE, yet MODE
// is reported first, so the order is the importer's and not the file's.
TEST(ContactImport, ReportsWhatItChangesAndWhy) {
    // The first 30 characters of this name end with the comma after Hartford, which leaves "
    // Conn." to be reported as cut.
    ImportedContact imported = Import(Qso({{"NAME", "Hiram Percy Maxim of Hartford, Conn."},
                                           {"QSO_DATE", "19250101"},
                                           {"MODE", "VARA"},
                                           {"QSL_SENT", "X"}}),
                                      true);
    std::vector<std::string> reasons;
    for (const FieldChange& change : imported.notes.changes)
        reasons.push_back(change.field + ": " + change.reason);
    // The D for the unknown mark X follows from the true handed to Import above. The missing
    // QSL_RCVD also has to be filled in, but that is not reported.
    EXPECT_EQ(reasons,
              (std::vector<std::string>{
                  "QSO_DATE: the year 1925 is kept as its last two digits, which read as 2025",
                  "MODE: MODE VARA is not in the mode table; kept as VAR",
                  "NAME: cut to 30 characters; \" Conn.\" left out",
                  "QSL_SENT: \"X\" is not a QSL mark; D given as for a new contact",
              }));
}

TEST(ContactImport, GivesMissingQslMarksAsTheLogbooksAdd) {
    std::vector<std::string> asked;
    // Keeps a copy of each key it is asked about, since a string_view does not own its text. It
    // refers to asked, which therefore has to outlive the settings.
    ImportSettings settings{kToday, [&asked](std::string_view key) {
                                asked.emplace_back(key);
                                return true;
                            }};
    EXPECT_EQ(FieldText(ImportContact(Qso(), settings).contact, cr::kQslMarks), "DD");
    EXPECT_EQ(asked, std::vector<std::string>{"  1AW  W"}) << "asked once, with the key";
    asked.clear();
    ImportContact(Qso({{"QSL_SENT", "Y"}, {"QSL_RCVD", "N"}}), settings);
    EXPECT_TRUE(asked.empty()) << "marks from the file need no question";
    EXPECT_EQ(FieldText(Import(Qso({{"QSL_SENT", "Y"}}), true).contact, cr::kQslMarks), "YD");
    EXPECT_EQ(FieldText(Import(Qso(), false).contact, cr::kQslMarks), "NN");
    // An empty std::function would throw if called, so the importer has to do without an answer
    // and gives N marks, as for a station not worked before.
    EXPECT_EQ(FieldText(ImportContact(Qso(), {kToday, {}}).contact, cr::kQslMarks), "NN");
}

// The rows go through Record, since Qso would supply the missing CALL. A malformed QSO_DATE or
// TIME_ON refuses the record, whereas an empty QSO_DATE or a malformed TIME_OFF is merely noted in
// the mapping test.
TEST(ContactImport, RefusesWhatCannotBeAContact) {
    struct Case {
        std::vector<NameValue> fields;
        const char* refusal;
    } cases[] = {
        {{{"QSO_DATE", "20240105"}}, "no CALL"},
        {{{"CALL", "   "}}, "no CALL"},
        {{{"CALL", "W1 AW"}}, "CALL \"W1 AW\" is not a call sign"},
        {{{"CALL", "W1AW<BAND:"}}, "CALL \"W1AW<BAND:\" is not a call sign"},
        {{{"CALL", "W1AW"}, {"QSO_DATE", "20231301"}},
         "QSO_DATE \"20231301\" is not a date (YYYYMMDD)"},
        {{{"CALL", "W1AW"}, {"TIME_ON", "2500"}},
         "TIME_ON \"2500\" is not a time (HHMM or HHMMSS)"},
    };
    for (const Case& c : cases) {
        ImportedContact imported = Import(Record(c.fields));
        EXPECT_EQ(imported.notes.refusal, c.refusal);
        // A refusal leaves no half-filled contact behind that a caller could store.
        EXPECT_TRUE(imported.contact.empty());
    }
    // CALL alone is enough for a contact. The lower-case call is stored in upper case, and the /P
    // stays in the station but not in the key, so W1AW/P and W1AW share one key.
    ImportedContact lower = Import(Record({{"CALL", "w1aw/p"}}));
    EXPECT_EQ(FieldText(lower.contact, cr::kStation), "W1AW/P        ");
    EXPECT_EQ(FieldText(lower.contact, cr::kCallKey), "  1AW  W");
}

TEST(ContactImport, TakesCharactersIntoTheLogbooksSet) {
    ImportedContact imported = Import(Qso({{"NAME", "Jos\xC3\xA9 M\xC3\xBCller"},
                                           {"QTH",
                                            "\xC5\x81\xC3\xB3"
                                            "d\xC5\xBA"}}));
    EXPECT_EQ(FieldText(imported.contact, cr::kName).substr(0, 11), "Jos\x82 M\x81ller");
    // The literal is split because a hex escape takes in the hex digits after it: the d of dz
    // would otherwise become part of \xA2.
    EXPECT_EQ(FieldText(imported.contact, cr::kCityLine).substr(0, 4),
              "L\xA2"
              "dz");
    // Counted over both fields: é, ü and ó have a place in the logbook's set, which makes three
    // taken; Ł and ź do not and become L and z, which makes two replaced.
    EXPECT_EQ(imported.notes.characters, (CharacterCounts{3, 2}));
    ASSERT_EQ(imported.notes.changes.size(), 1u);
    EXPECT_EQ(imported.notes.changes[0].field, "QTH");
    EXPECT_EQ(imported.notes.changes[0].reason,
              "characters the logbook cannot keep replaced (\"L\xC3\xB3"
              "dz\")");
}

// A field is listed when it has a value the contact cannot hold. NOTES has a place when it stands
// alone, but here COMMENT has filled the note, so NOTES counts as left out.
TEST(ContactImport, CountsFieldsWithoutAPlace) {
    ImportedContact imported = Import(Qso({{"GRIDSQUARE", "FN31"},
                                           {"DXCC", "291"},
                                           {"MY_GRIDSQUARE", ""},  // no value: nothing left out
                                           {"APP_N1MM_EXCHANGE1", "5"},
                                           {"COMMENT", "hi"},
                                           {"NOTES", "more"}}));
    EXPECT_EQ(imported.notes.leftOut,
              (std::vector<std::string>{"GRIDSQUARE", "DXCC", "APP_N1MM_EXCHANGE1", "NOTES"}));
    // Leaving a field out does not count as a change, so a caller has to look at leftOut as well.
    EXPECT_FALSE(imported.notes.Changed());
}

}  // namespace
}  // namespace kestrel
