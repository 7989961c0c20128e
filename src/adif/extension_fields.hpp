#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "adif/adif_record.hpp"
#include "adif/contact_export.hpp"
#include "adif/contact_import.hpp"
#include "adif/field_names.hpp"
#include "shared/field_store.hpp"

// Between the fields of an ADI record and a contact with its entry in the extension store: what
// of a record read the contact record cannot give back, and, on the way out, the contact's
// fields with the store's put back where the record still holds what they gave it.
namespace kestrel {

// A user field's definition in the store: a field of this name, the type and value of the
// header's USERDEFn ("SweaterSize,{S,M,L}").
inline constexpr std::string_view kUserDefinitionName = "USERDEF";

// The user fields a file's header defines (USERDEF1, USERDEF2, ...), by upper-case name.
class UserFieldDefinitions {
public:
    explicit UserFieldDefinitions(const AdifRecord& header);
    // The definition of the user field of that name (any case) as kept in the store, or nullptr.
    const StoredField* Find(std::string_view name) const;

private:
    std::map<std::string, StoredField> definitions_;
};

// The name a definition gives its user field, in upper case ("SWEATERSIZE").
std::string DefinedFieldName(const StoredField& definition);

// Keeps, record by record, what of a record read its import (a contact, not refused) cannot give
// back as the file had it: every field the logbook has no place for, a user field with its
// definition, the whole of a value the record holds cut short or changed (a name cut, a FREQ
// with more decimals, a SUBMODE the mode code cannot show, the original of a FREQ or CNTY set
// right). A value the export gives in another form of the same meaning (20240105 for 2024-01-05,
// FT8 for ft8, 14.074 for 14.0740) is given back. Fields of blanks only count as none. The
// import's changes of the values kept whole are marked kept. One serves many records, its room
// kept from one to the next. imported is the import of this very record.
class BeyondRecord {
public:
    std::vector<StoredField> Keep(const AdifRecord& record, ImportedContact& imported,
                                  const UserFieldDefinitions& users,
                                  const ExportSettings& settings);

private:
    class Written;
    std::array<std::string, kAdifNameCount> written_;  // what the export gives, by field
    std::array<bool, kAdifNameCount> has_{};
    std::vector<int> names_;  // of the record's fields by place, as the import found them
};

// The ADIF fields of a contact with the fields its store entry keeps (none: kept empty), to the
// sink. The fields the record holds are written from it, but where the store keeps the whole of
// a value and the record still holds what that value gave it, the store's value is written in
// its place (a value the logbook changed since wins); the store's other fields follow, the user
// field definitions aside (they go into the file's header). STATION_CALLSIGN is stationCall
// where neither has one and it is not blank. Gives what was changed on the way.
RecordNotes ExportWholeContact(std::string_view contact, const std::vector<StoredField>& kept,
                               const ExportSettings& settings, std::string_view stationCall,
                               AdifFieldSink& sink);

}  // namespace kestrel
