#pragma once

#include "engine/contact_layout.hpp"
#include "logbook/logbook.hpp"
#include "shared/context.hpp"

// The contact form's own rules on top of the shared form machinery: the call sign builds the
// call-district key and, while adding, finds the last contact with the same station; the times
// fill themselves from the clock, and while adding the frequency and the mode from the rig when
// the run has one; reports go up to 599; the state must be a known state; the QSL fields hold Y,
// N or D.
namespace kestrel {

// Puts the contact form's rules in force as the form's hooks. While a hook runs, the error trap
// names the entry form.
void UseContactForm(Context& ctx, Logbook& logbook);

// The rules of an edited value that its type's check has taken.
CheckResult ContactFieldRules(Context& ctx, const FieldEdit& edit);
// The state name or QSL word behind a shown value ("Oops!" for a QSL mark with none).
void ContactAfterFieldShown(Context& ctx, int field);

// While adding: the last contact with the station of the record work string, found through the
// index, gives its name, address, 10-10 number and country, and "DD" as the QSL marks; no
// earlier contact gives the default record's values and "NN". The last contact's date and note
// are shown on rows 6 and 18. In other modes only those two rows are blanked.
void DupeCheck(Context& ctx);
// Blanks the last contact's rows of the dupe check.
void BlankLastContactLines(Context& ctx);

}  // namespace kestrel
