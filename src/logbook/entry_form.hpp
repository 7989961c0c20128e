#pragma once

#include "logbook/logbook.hpp"
#include "shared/context.hpp"
#include "shared/layout_fitness.hpp"

// The contact form's own rules on top of the shared form machinery: the call sign builds the
// call-district key and, while adding, finds the last contact with the same station; the times
// fill themselves from the clock, and while adding the frequency and the mode from the rig when
// the run has one; reports go up to 599; the state must be a known state; the QSL fields hold Y,
// N or D.
namespace kestrel {

// Fields of the contact layout with rules of their own.
namespace contact_field {
inline constexpr int kCall = 1;
inline constexpr int kTimeOn = 6;
inline constexpr int kReportSent = 7;
inline constexpr int kReportReceived = 8;
inline constexpr int kState = 14;
inline constexpr int kTimeOff = 16;
inline constexpr int kQslSent = 17;
inline constexpr int kQslReceived = 18;
}  // namespace contact_field

// What kwdesk needs of the contact layout: an editable Station Worked where the call-district
// key and the test for a deleted record read it, and every field with a rule, when the layout
// has it, at the record positions the rule and the labels read.
inline constexpr FieldNeed kContactLayoutNeeds[] = {
    {contact_field::kCall, "Station Worked", contact_record::kStation, true},
    {contact_field::kTimeOn, "Time On", contact_record::kTimeOn, false, false},
    {contact_field::kReportSent, "Report Sent", contact_record::kReportSent, false, false},
    {contact_field::kReportReceived, "Report Received", contact_record::kReportReceived, false,
     false},
    {contact_field::kState, "State", contact_record::kState, false, false},
    {contact_field::kTimeOff, "Time Off", contact_record::kTimeOff, false, false},
    {contact_field::kQslSent, "QSL Sent", contact_record::kQslSent, false, false},
    {contact_field::kQslReceived, "QSL Received", contact_record::kQslReceived, false, false},
};

// Puts the contact form's rules in force as the form's hooks. While a hook runs, the error trap
// names the entry form.
void UseContactForm(Context& ctx, Logbook& logbook);

// The rules of an edited value (the form has set CheckResult to 1; a rule rejects with 2).
void ContactFieldRules(Context& ctx, int field);
// The state name or QSL word behind a shown value; CheckResult := 2 when there is none.
void ContactAfterFieldShown(Context& ctx, int field);

// While adding: the last contact with the station of the record work string, found through the
// index, gives its name, address, 10-10 number and country, and "DD" as the QSL marks; no
// earlier contact gives the default record's values and "NN". The last contact's date and note
// are shown on rows 6 and 18. In other modes only those two rows are blanked.
void DupeCheck(Context& ctx);
// Blanks the last contact's rows of the dupe check.
void BlankLastContactLines(Context& ctx);

}  // namespace kestrel
