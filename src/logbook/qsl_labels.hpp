#pragma once

#include "logbook/logbook.hpp"
#include "shared/context.hpp"

namespace kestrel {

// What the command loop does after the QSL menu.
enum class QslOutcome {
    Nothing,     // Esc, an unknown key, or a label printed
    ShowRecord,  // a QSL mark changed: show the record again
    Totals,      // T: action code 513 is set; the command loop ends for kwtally
};

// The one-line QSL menu for the contact on the screen: T totals, S sent, R received, L mailing
// label, P report label.
QslOutcome QslMenu(Context& ctx, Logbook& logbook);

// Switches a QSL mark of the current contact (contact_record::kQslSent or kQslReceived)
// between "Y" and "N" ("D" and anything else become "Y"). The default record and deleted
// records are left alone. A mark that cannot be written is told on line 25, the record kept.
void ToggleQsl(Context& ctx, FieldSpan mark);

// Print a label for the current contact through the line printer, laid out by the set-up
// record's label settings. Printer trouble abandons the label with a notice; afterwards the
// error trap is in force.
void PrintMailingLabel(Context& ctx, Logbook& logbook);
void PrintReportLabel(Context& ctx, Logbook& logbook);

}  // namespace kestrel
