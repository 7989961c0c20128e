#pragma once

#include <optional>
#include <string_view>

#include "adif/field_names.hpp"
#include "platform/clock.hpp"
#include "shared/record_layout.hpp"

// Whether the export of a contact gives back a value read from a file: the test that tells what of
// a record the extension store has to keep.
namespace kestrel {

// Whether written, what the export gives for a field, is the value read in a form of the same
// meaning (20240105 for 2024-01-05, FT8 for ft8, 14.074 for 14.0740).
bool GivesBack(AdifName name, std::string_view read, std::string_view written);

// The same answer for the fields most records have, decided from the bytes of the contact the
// export would read, without exporting all of it; false where the export writes no such field.
// nullopt for the other fields and for text the export would write otherwise (outside ASCII):
// those take the whole export. One serves the fields of one contact.
class ContactGivesBack {
public:
    ContactGivesBack(std::string_view contact, const CivilDate& today)
        : contact_(contact), today_(today) {}
    std::optional<bool> Decides(AdifName name, std::string_view read);

private:
    std::string_view Text(FieldSpan span) const;
    std::optional<bool> Own(AdifName name, std::string_view read, bool standard,
                            FieldSpan span) const;
    // Whether the export writes the standard field from what the record holds.
    bool PowerWritten() const;
    bool StateWritten() const;
    bool CountyWritten() const;
    bool TenTenWritten() const;
    double Frequency();  // in MHz, 0 for none

    std::string_view contact_;
    CivilDate today_;
    std::optional<double> frequency_;
};

}  // namespace kestrel
