/*
 * Checks how a logbook contact, a record of fixed places, becomes ADIF fields, and that importing
 * those fields gives the same bytes back. ExportContact hands its fields to a sink: most tests
 * here collect them in an AdifRecord and compare them as text, while the last one sends them
 * through AdifWriter and AdifReader. Values that fit a standard field go there, others go to
 * APP_KESTREL fields, and the notes tell what was changed on the way.
 */
#include "adif/contact_export.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "adif/adif_reader.hpp"
#include "adif/adif_writer.hpp"
#include "adif/contact_import.hpp"
#include "kwadif_fixture.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
using testing::Placed;

// Fixed, because the century of a two-digit year depends on it: with 2025 as the current year, 25
// is read as 2025 and 26 as 1926.
const CivilDate kToday{2025, 6, 1};

// Name and value are joined so that one comparison of string lists covers names, values and their
// order.
struct Exported {
    std::vector<std::string> fields;  // "NAME=value"
    RecordNotes notes;
};

// Uses the record sink instead of a writer, so no length tags or line ends get in the way of the
// comparison. The notes come from the same call as the fields.
Exported Export(std::string_view contact) {
    AdifRecord record;
    AdifRecordSink sink(record);
    Exported exported;
    exported.notes = ExportContact(contact, {kToday}, sink);
    for (const AdifField& field : record.fields)
        exported.fields.push_back(field.name + "=" + field.value);
    return exported;
}

// The fields of an export other than those of the plain contact above.
std::vector<std::string> FieldsBeyondThePlainContact(std::string_view contact) {
    // Fields are compared with their values, so a changed value counts as a field of its own. A
    // field the plain contact has and this one lacks is not shown: for the date UNKNOWN the result
    // names APP_KESTREL_DATE but not that QSO_DATE is gone.
    std::vector<std::string> plain = Export(testing::ContactWith({})).fields;
    std::vector<std::string> fields;
    for (const std::string& field : Export(contact).fields) {
        if (std::find(plain.begin(), plain.end(), field) == plain.end()) fields.push_back(field);
    }
    return fields;
}

TEST(ContactExport, WritesEveryPlaceAsItsStandardField) {
    std::string contact = testing::ContactWith({{cr::kReportSent, " 59"},
                                                {cr::kReportReceived, "579"},
                                                {cr::kMode, "USB"},
                                                {cr::kPower, "100"},
                                                {cr::kTimeOn, "1230"},
                                                {cr::kStation, "W8XYZ"},
                                                {cr::kTimeOff, "1245"},
                                                {cr::kFrequency, "  14.250"},
                                                {cr::kNote, "Field Day"},
                                                {cr::kTenTen, "1234"},
                                                {cr::kName, "Bob"},
                                                {cr::kAddress, "12 Elm St"},
                                                {cr::kState, "OH"},
                                                {cr::kCityLine, "Dayton, OH 45402"},
                                                {cr::kCountry, "USA"},
                                                {cr::kFurtherText, "Montgomery"},
                                                {cr::kQslMarks, "YN"}});
    Exported exported = Export(contact);
    // Some places give more than one field and some fields need two places: the frequency also
    // gives BAND, USB gives MODE and SUBMODE, the marks YN are split into sent and received, and
    // CNTY joins the state with the further text. The date is the default of ContactWith.
    EXPECT_EQ(exported.fields,
              (std::vector<std::string>{
                  "CALL=W8XYZ",         "QSO_DATE=20240105",    "TIME_ON=1230",
                  "TIME_OFF=1245",      "FREQ=14.250",          "BAND=20m",
                  "MODE=SSB",           "SUBMODE=USB",          "TX_PWR=100",
                  "RST_SENT=59",        "RST_RCVD=579",         "NAME=Bob",
                  "ADDRESS=12 Elm St",  "QTH=Dayton, OH 45402", "STATE=OH",
                  "CNTY=OH,Montgomery", "COUNTRY=USA",          "QSL_SENT=Y",
                  "QSL_RCVD=N",         "TEN_TEN=1234",         "COMMENT=Field Day"}));
    // Rewriting into standard form, such as 59 without its leading blank, is not noted as a
    // change.
    EXPECT_FALSE(exported.notes.Changed());
}

TEST(ContactExport, KeepsWhatHasNoStandardFieldInItsOwnFields) {
    // Each row shows one decision. A date that is no day of the calendar, such as 02-30-88, is
    // kept as text. A frequency of .136 gains its leading zero, while 10368.10 keeps its last one;
    // 27.185 is a valid frequency without a BAND. County text that already has the state in it, as
    // MA,Middlesex, stays out of CNTY, where joining would repeat MA. The two marks are judged one
    // by one, so YD gives one standard field and one of its own.
    struct Case {
        Placed placed;
        std::vector<std::string> fields;
    } cases[] = {
        {{{cr::kDate, "UNKNOWN "}}, {"APP_KESTREL_DATE=UNKNOWN"}},
        {{{cr::kDate, "02-30-88"}}, {"APP_KESTREL_DATE=02-30-88"}},
        {{{cr::kDate, "01-01-26"}}, {"QSO_DATE=19260101"}},
        {{{cr::kDate, "12-31-25"}}, {"QSO_DATE=20251231"}},
        {{{cr::kTimeOn, "2400"}}, {"APP_KESTREL_TIME_ON=2400"}},
        {{{cr::kFrequency, "   0.000"}}, {"APP_KESTREL_FREQ=   0.000"}},
        {{{cr::kFrequency, "    .136"}}, {"FREQ=0.136", "BAND=2190m"}},
        {{{cr::kFrequency, "10368.10"}}, {"FREQ=10368.10", "BAND=3cm"}},
        {{{cr::kFrequency, "  27.185"}}, {"FREQ=27.185"}},  // in no band
        {{{cr::kFrequency, " 14.2 xx"}}, {"APP_KESTREL_FREQ= 14.2 xx"}},
        {{{cr::kMode, "RTT"}}, {"MODE=RTTY"}},
        {{{cr::kMode, "XYZ"}}, {"APP_KESTREL_MODE=XYZ"}},
        {{{cr::kPower, "QRP"}}, {"APP_KESTREL_POWER=QRP"}},
        {{{cr::kPower, "1.5"}}, {"TX_PWR=1.5"}},
        {{{cr::kState, "??"}}, {"APP_KESTREL_STATE=??"}},
        {{{cr::kFurtherText, "Hokkaido"}}, {"APP_KESTREL_COUNTY=Hokkaido"}},  // no state: foreign
        {{{cr::kState, "MA"}, {cr::kFurtherText, "MA,Middlesex"}},
         {"STATE=MA", "APP_KESTREL_COUNTY=MA,Middlesex"}},
        {{{cr::kQslMarks, "DD"}}, {"APP_KESTREL_QSL_SENT=D", "APP_KESTREL_QSL_RCVD=D"}},
        {{{cr::kQslMarks, "YD"}}, {"QSL_SENT=Y", "APP_KESTREL_QSL_RCVD=D"}},
        {{{cr::kTenTen, "A-12"}}, {"APP_KESTREL_TEN_TEN=A-12"}},
        {{{cr::kAwardNumber, "   123"}}, {"APP_KESTREL_AWARD=   123"}},
    };
    for (const Case& c : cases) {
        // The rows have no names, so a failure shows the value of the first place set.
        EXPECT_EQ(FieldsBeyondThePlainContact(testing::ContactWith(c.placed)), c.fields)
            << FieldText(testing::ContactWith(c.placed), c.placed.front().first);
    }
}

TEST(ContactExport, WritesPcCharactersAsAscii) {
    // A hex escape takes in every hex digit after it: the letters following these are not among a
    // to f, and a name changed here has to keep to that or split the literal.
    Exported exported = Export(
        testing::ContactWith({{cr::kName, "Jos\x82 M\x81ller"}, {cr::kCityLine, "K\x94ln"}}));
    EXPECT_EQ(FieldsBeyondThePlainContact(testing::ContactWith({{cr::kName, "Jos\x82 M\x81ller"}})),
              std::vector<std::string>{"NAME=Jose Muller"});
    // Counted by character over the whole contact: two in the name and one in the city line.
    EXPECT_EQ(exported.notes.characters.replaced, 3);
    // Changes are noted by field, so the two characters of the name make a single entry and QTH is
    // the second.
    ASSERT_EQ(exported.notes.changes.size(), 2u);
    EXPECT_EQ(exported.notes.changes[1].field, "QTH");
    EXPECT_EQ(exported.notes.changes[1].reason, "characters outside ASCII written as \"Koln\"");
}

TEST(ContactExport, FindsACharacterOutsideAsciiAnywhereInAValue) {
    // Each byte at each place of a 30-character name, so at every place of the words and of the
    // tail the value is looked at in; the bytes next to the edges of what goes out as it is.
    for (const char byte : {'\x1f', '\x7f', '\x80', '\xfe', '\xff', '\x00', '\t'}) {
        for (std::size_t at = 0; at < cr::kName.length; ++at) {
            // Filled with the highest character that passes unchanged, so the one foreign byte is
            // the only thing to count. At the last place a zero byte or a tab must still be
            // counted and not dropped like a blank.
            std::string name(cr::kName.length, '~');
            name[at] = byte;
            const Exported exported = Export(testing::ContactWith({{cr::kName, name}}));
            EXPECT_EQ(exported.notes.characters.replaced, 1)
                << "byte " << int(static_cast<unsigned char>(byte)) << " at " << at;
        }
    }
    // The counterpart of the loop above: blank and tilde, the outermost characters allowed, must
    // not be reported, nor may the blanks at either end.
    const std::string edges = " !~}" + std::string(20, 'A') + "~ ";
    const Exported exported = Export(testing::ContactWith({{cr::kName, edges}}));
    EXPECT_EQ(exported.notes.characters.replaced, 0);
    EXPECT_TRUE(exported.notes.changes.empty());
}

TEST(ContactExport, LeavesTheBlanksAfterAValueOutWhereverTheyBegin) {
    // Runs up to the full place, where no blank follows the value and its last character must not
    // be cut off.
    for (std::size_t length = 1; length <= cr::kNote.length; ++length) {
        const std::string note(length, 'n');
        const std::vector<std::string> fields =
            FieldsBeyondThePlainContact(testing::ContactWith({{cr::kNote, note}}));
        EXPECT_EQ(fields, std::vector<std::string>{"COMMENT=" + note}) << length;
    }
}

// Contacts with every kind of value the logbook writes.
std::vector<std::string> EveryKindOfContact() {
    // Both round trips below use this list, so a contact added here is tested directly and through
    // a file. It mixes values that go to standard fields with those that need their own, such as
    // the time 2400 or the mark D, along with leading blanks, long values and a call with slashes.
    // The date 02-29-00 is a day only if 00 means 2000, since 1900 had no leap day.
    return {
        testing::ContactWith({}),
        testing::ContactWith(
            {{cr::kStation, "K0ABC"}, {cr::kDate, "UNKNOWN "}, {cr::kQslMarks, "DD"}}),
        testing::ContactWith({{cr::kStation, "G3ABC"},
                              {cr::kCountry, "England"},
                              {cr::kFurtherText, "Kent"},
                              {cr::kMode, "CW "},
                              {cr::kReportSent, "599"},
                              {cr::kReportReceived, "579"}}),
        testing::ContactWith(
            {{cr::kStation, "3DA0XY"}, {cr::kDate, "DNA     "}, {cr::kQslMarks, "YD"}}),
        testing::ContactWith({{cr::kStation, "VP2E/W1ABC/QRP"}, {cr::kFrequency, "10368.10"}}),
        testing::ContactWith({{cr::kStation, "W8XYZ"},
                              {cr::kDate, "02-29-00"},
                              {cr::kTimeOn, "2400"},
                              {cr::kTimeOff, "0000"},
                              {cr::kFrequency, "   0.000"},
                              {cr::kPower, "QRP"},
                              {cr::kNote, std::string(55, 'n')},
                              {cr::kTenTen, "1234567"},
                              {cr::kAwardNumber, "   123"},
                              {cr::kName, std::string(30, 'a')},
                              {cr::kAddress, "225 Main St"},
                              {cr::kState, "CT"},
                              {cr::kCityLine, "Newington, CT 06111"},
                              {cr::kCountry, "USA"},
                              {cr::kFurtherText, "Hartford"},
                              {cr::kQslMarks, "NY"}}),
        testing::ContactWith({{cr::kState, "  "},
                              {cr::kFurtherText, "  indented"},
                              {cr::kMode, "XY "},
                              {cr::kReportSent, "5NN"},
                              {cr::kReportReceived, "-10"},
                              {cr::kPower, "1500"},
                              {cr::kFrequency, "   7.074"},
                              {cr::kTenTen, "none"}}),
        testing::ContactWith({{cr::kState, "??"},
                              {cr::kFurtherText, "MA,Middlesex"},
                              {cr::kMode, "FT4"},
                              {cr::kDate, "12-31-25"},
                              {cr::kName, " leading blank"}}),
    };
}

TEST(ContactRoundTrip, ExportThenImportGivesTheSameBytes) {
    // Import gets the same day as the export.
    ImportSettings settings{kToday, [](std::string_view) { return false; }};
    for (const std::string& contact : EveryKindOfContact()) {
        AdifRecord record;
        AdifRecordSink sink(record);
        // No text lies between export and import here, so a failure points to one of these two and
        // not to the writer or the reader.
        ExportContact(contact, {kToday}, sink);
        ImportedContact back = ImportContact(record, settings);
        // The whole record is compared, so the padding and the blanks in front of a value have to
        // come back too.
        EXPECT_EQ(back.contact, contact);
        EXPECT_FALSE(back.notes.Changed()) << back.notes.changes.front().reason;
        EXPECT_TRUE(back.notes.leftOut.empty());
    }
}

TEST(ContactRoundTrip, AFileWrittenAndReadBackGivesTheSameContacts) {
    std::ostringstream out;
    {
        AdifWriter writer(out);
        writer.WriteHeader({"1.0", kToday, 12, 0, 0});
        for (const std::string& contact : EveryKindOfContact()) {
            ExportContact(contact, {kToday}, writer);
            writer.EndRecord();
        }
        // Checked before the text is read back; a failed write would otherwise look like a fault
        // of the reader.
        ASSERT_TRUE(writer.Flush());
    }
    std::istringstream in(out.str());
    AdifReader reader(in);
    AdifRecord record;
    std::string reason;
    std::vector<std::string> back;
    // The loop stops at any status other than a record, be it the end or an error. The empty
    // reason checked after it tells the two apart.
    while (reader.Next(record, reason) == ReadStatus::kRecord)
        back.push_back(ImportContact(record, {kToday, {}}).contact);
    EXPECT_EQ(reason, "");
    // Comparing the lists as a whole also catches a contact that was lost, doubled or moved.
    EXPECT_EQ(back, EveryKindOfContact());
}

}  // namespace
}  // namespace kestrel
