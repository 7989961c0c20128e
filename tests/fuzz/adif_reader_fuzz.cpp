// libFuzzer target: any bytes as an ADI file, through the reader and the mapping both ways.
// Besides the sanitizers' findings it stops on a broken promise: a record beyond its bounds, a
// contact that is not 255 bytes, an imported contact that export and import do not give back,
// a written record that reads back otherwise, a field kept beside a contact that its export
// leaves out.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "adif/adif_reader.hpp"
#include "adif/adif_writer.hpp"
#include "adif/contact_export.hpp"
#include "adif/contact_import.hpp"
#include "adif/extension_fields.hpp"
#include "adif/plain_text.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {
namespace {

constexpr CivilDate kToday{2025, 6, 1};

void Require(bool promise) {
    if (!promise) std::abort();
}

void CheckRoundTrip(const std::string& contact, const ImportSettings& settings) {
    AdifRecord exported;
    AdifRecordSink sink(exported);
    RecordNotes notes = ExportContact(contact, {kToday}, sink);
    ImportedContact back = ImportContact(exported, settings);
    // Characters written as their ASCII letters come back as those letters.
    if (notes.characters.replaced == 0) Require(back.contact == contact);
}

// What a record brings beyond its contact is kept in the store's form, and the export of the
// contact with it writes every field the record cannot hold.
void CheckKeptFields(const AdifRecord& record, ImportedContact& imported,
                     const UserFieldDefinitions& users) {
    BeyondRecord beyond;
    const std::vector<StoredField> kept = beyond.Keep(record, imported, users, {kToday});
    Require(DecodeStoredFields(EncodeStoredFields(kept)) == kept);
    AdifRecord written;
    AdifRecordSink sink(written);
    ExportWholeContact(imported.contact, kept, {kToday}, "", sink);
    for (const StoredField& field : kept) {
        if (field.name == kUserDefinitionName || FindAdifName(UpperCase(field.name))) continue;
        Require(std::any_of(written.fields.begin(), written.fields.end(), [&](const AdifField& f) {
            return f.name == field.name && f.value == field.value && f.type == field.type;
        }));
    }
}

// Any 255 bytes as a contact: written as a file and read back, the same fields.
void CheckWrittenContact(const std::string& contact) {
    AdifRecord exported;
    AdifRecordSink sink(exported);
    ExportContact(contact, {kToday}, sink);
    std::ostringstream out;
    {
        AdifWriter writer(out);
        writer.WriteHeader({"fuzz", kToday, 0, 0, 0});
        for (const AdifField& field : exported.fields)
            writer.Field(field.name, field.value);
        writer.EndRecord();
    }
    std::istringstream in(out.str());
    AdifReader reader(in);
    AdifRecord record;
    std::string reason;
    Require(reader.Next(record, reason) == ReadStatus::kRecord);
    Require(record.fields.size() == exported.fields.size());
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        Require(record.fields[i].name == exported.fields[i].name);
        Require(record.fields[i].value == exported.fields[i].value);
    }
    Require(reader.Next(record, reason) == ReadStatus::kEnd);
}

}  // namespace
}  // namespace kestrel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrel;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Worked before: a key of its own drawn from the key, so both marks are met.
    ImportSettings settings{kToday, [](std::string_view key) { return key[2] < 'M'; }};
    std::istringstream in(bytes);
    AdifReader reader(in);
    AdifRecord record;
    std::string reason;
    for (ReadStatus status; (status = reader.Next(record, reason)) != ReadStatus::kEnd;) {
        Require(record.fields.size() <= kMaxFields);
        Require(status == ReadStatus::kRecord || !reason.empty());
        if (status != ReadStatus::kRecord) continue;
        for (const AdifField& field : record.fields)
            Require(field.value.size() <= kMaxKeptBytes && field.value.size() <= field.length);
        ImportedContact imported = ImportContact(record, settings);
        Require(imported.contact.empty() == imported.notes.Refused());
        if (imported.contact.empty()) continue;
        Require(imported.contact.size() == contact_record::kLength);
        CheckRoundTrip(imported.contact, settings);
        CheckKeptFields(record, imported, UserFieldDefinitions(reader.Header()));
    }
    Require(reader.BytesRead() == size);
    if (size >= contact_record::kLength) {
        CheckWrittenContact(bytes.substr(0, contact_record::kLength));
    }
    return 0;
}
