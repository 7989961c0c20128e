/*
 * Checks that asking a contact alone which imported fields it gives back agrees with exporting it
 * and looking. Each record is imported to contact bytes, those bytes are exported into a second
 * record, and a ContactGivesBack built from the same bytes is asked about each original field.
 * Where it gives an answer, that must equal the comparison with the exported field; where it gives
 * none, the field is passed over. A count of the answers at the end keeps the test from passing
 * with little compared.
 */
#include "adif/given_back.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "adif/contact_export.hpp"
#include "adif/contact_import.hpp"

namespace kestrel {
namespace {

using NameValue = std::pair<std::string, std::string>;

// Import, export and ContactGivesBack are all given this one date, so the outcome does not hang on
// the day the test runs.
const CivilDate kToday{2025, 6, 1};

// Records of every form the import meets, each imported and exported whole: wherever the
// contact's bytes decide a field alone, they decide as the whole export does.
TEST(GivenBack, TheContactAloneDecidesAsTheWholeExport) {
    // CALL stands first in each record because failure messages name the record by fields[0]. Each
    // field name must be one FindAdifName knows, or the test stops there. The values mix plain
    // forms with odd ones: 14.074 beside 14.074000, 014.0740 and 14074, or 7.0745 MHz given with a
    // band of 20m.
    const std::vector<std::vector<NameValue>> records = {
        {{"CALL", "W1AW"},
         {"QSO_DATE", "20240105"},
         {"TIME_ON", "1230"},
         {"FREQ", "14.074"},
         {"MODE", "FT8"},
         {"STATE", "CT"},
         {"QSL_SENT", "Y"},
         {"QSL_RCVD", "N"}},
        {{"CALL", " k1abc "},
         {"QSO_DATE", "2024-01-05"},
         {"TIME_ON", "123015"},
         {"TIME_OFF", "1245"},
         {"FREQ", "14.074000"},
         {"BAND", "20M"},
         {"MODE", "ft8"},
         {"STATE", "ct"},
         {"QSL_SENT", "q"},
         {"QSL_RCVD", "V"}},
        {{"CALL", "DL1ABC"},
         {"QSO_DATE", "19991231"},
         {"TIME_ON", "2359"},
         {"FREQ", "14074"},
         {"BAND", "20m"},
         {"MODE", "MFSK"},
         {"SUBMODE", "FT4"},
         {"RST_SENT", "-10"},
         {"RST_RCVD", "+05"},
         {"TX_PWR", "100.0"}},
        {{"CALL", "G4XYZ"},
         {"QSO_DATE", "18991231"},
         {"TIME_ON", "0000"},
         {"FREQ", "0"},
         {"BAND", "40m"},
         {"MODE", "SSB"},
         {"TX_PWR", "5,5"},
         {"RST_SENT", "599"},
         {"RST_RCVD", "5NN9"}},
        {{"CALL", "JA1XYZ"},
         {"QSO_DATE", "20240105"},
         {"TIME_ON", "1230"},
         {"FREQ", "7.0745"},
         {"BAND", "20m"},
         {"MODE", "PSK"},
         {"SUBMODE", "PSK31"},
         {"STATE", "XX"}},
        {{"CALL", "VK2ABC"},
         {"QSO_DATE", "20240105"},
         {"TIME_ON", "1230"},
         {"FREQ", "10368.100123"},
         {"MODE", "CW"},
         {"CNTY", "MA,Middlesex"},
         {"NAME", "  Jos\xc3\xa9 "},
         {"QTH", "Sydney"},
         {"COUNTRY", "Australia"},
         {"COMMENT", "tnx fer qso"},
         {"NOTES", "line one\nline two"}},
        {{"CALL", "W1AW"},
         {"QSO_DATE", "20240105"},
         {"TIME_ON", "1230"},
         {"BAND", "2m"},
         {"NAME", "A name longer than the thirty places of the field"},
         {"ADDRESS", "Hiram\n225 Main St"},
         {"QTH", "\tNewington"},
         {"COMMENT", "x\x01y"}},
        {{"CALL", "W1AW"},
         {"QSO_DATE", "20240105"},
         {"TIME_ON", "1230"},
         {"FREQ", "014.0740"},
         {"BAND", "80m"},
         {"MODE", "RTTY"},
         {"TX_PWR", "1500"},
         {"STATE", "MA"},
         {"CNTY", "CT,Hartford"},
         {"QSL_SENT", "N"}},
        {{"CALL", "W1AW"},
         {"APP_KESTREL_DATE", "SUMMER"},
         {"APP_KESTREL_TIME_ON", "NOON"},
         {"APP_KESTREL_TIME_OFF", "LATE"},
         {"APP_KESTREL_FREQ", "CHAN 9"},
         {"APP_KESTREL_MODE", "XYZ"},
         {"APP_KESTREL_POWER", "5,5"},
         {"APP_KESTREL_STATE", "ZZ"},
         {"APP_KESTREL_COUNTY", "Far away"},
         {"APP_KESTREL_QSL_SENT", "D"},
         {"APP_KESTREL_QSL_RCVD", "D"},
         {"APP_KESTREL_TEN_TEN", "12a"},
         {"APP_KESTREL_AWARD", "A123"}},
        {{"CALL", "W1AW"},
         {"QSO_DATE", "20240105"},
         {"TIME_ON", "1230"},
         {"FREQ", "3.573"},
         {"MODE", "SSB"},
         {"TX_PWR", "5"},
         {"STATE", "ME"},
         {"CNTY", "York"},
         {"TEN_TEN", "1234"},
         {"QSL_SENT", "Y"},
         {"APP_KESTREL_QSL_RCVD", "D"},
         {"APP_KESTREL_STATE", "ME"},
         {"APP_KESTREL_DATE", "01-05-24"},
         {"APP_KESTREL_FREQ", "3.573"},
         {"APP_KESTREL_AWARD", "  "}},
        {{"CALL", "W1AW"},
         {"QSO_DATE", "20240105"},
         {"TIME_ON", "1230"},
         {"CNTY", "ME,York"},
         {"APP_KESTREL_COUNTY", "York"},
         {"TEN_TEN", "12a"},
         {"APP_KESTREL_TEN_TEN", "12a"},
         {"APP_KESTREL_QSL_SENT", "Y"}},
    };
    // Counts the answers compared, over all records together, whether they were yes or no.
    int decided = 0;
    for (const auto& fields : records) {
        AdifRecord record;
        for (const auto& [name, value] : fields)
            record.fields.push_back({name, value, value.size()});
        // The callback answers false whatever text it is asked about, so it treats each record
        // alike.
        const ImportedContact imported =
            ImportContact(record, {kToday, [](std::string_view) { return false; }});
        // An empty contact would leave nothing to export or ask about, so the test ends here and
        // names the call.
        ASSERT_FALSE(imported.contact.empty()) << fields[0].second;
        AdifRecord written;
        // The sink fills written, which is read only after the export has run.
        AdifRecordSink sink(written);
        ExportContact(imported.contact, {kToday}, sink);
        // Built from the contact's bytes and the date only; it never sees the written record, so
        // the two answers are reached separately.
        ContactGivesBack contact(imported.contact, kToday);
        for (const AdifField& field : record.fields) {
            const std::optional<AdifName> name = FindAdifName(field.name);
            ASSERT_TRUE(name) << field.name;
            // Three outcomes: true, false, or no value when the contact alone does not settle the
            // field. Only the first two are compared.
            const std::optional<bool> alone = contact.Decides(*name, field.value);
            if (!alone) continue;
            ++decided;
            // Looked up by the name belonging to the identified field, not by the spelling in the
            // input record.
            const AdifField* out = written.Find(NameOf(*name));
            // A field the export left out counts as not given back, so a false answer is right for
            // it. The null test comes first because out->value is read after it.
            EXPECT_EQ(*alone, out != nullptr && GivesBack(*name, field.value, out->value))
                << fields[0].second << " " << field.name << " \"" << field.value << "\"";
        }
    }
    // Without this, a Decides that never answered would skip each field and pass. The records hold
    // 110 fields, so at most 19 may go undecided.
    EXPECT_GT(decided, 90);
}

}  // namespace
}  // namespace kestrel
