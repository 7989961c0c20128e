#pragma once

#include "shared/layout_fitness.hpp"
#include "shared/record_layout.hpp"

// What the programs and tools that read or make contacts need of the contact layout.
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

// An editable Station Worked where the call-district key and the test for a deleted record read
// it, and every field with a rule, when the layout has it, at the record positions the rule and
// the labels read.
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

}  // namespace kestrel
