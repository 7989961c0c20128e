#pragma once

#include "shared/context.hpp"
#include "shared/record_number.hpp"

// The commands of the logbook screen that choose which contact is shown, without changing any
// record. Each gives the number of the record for the display step to show.
namespace kestrel {

// The next (previous) record by record number; the current record at the end (at record 1).
RecordNumber NextByNumber(Context& ctx);
RecordNumber PreviousByNumber(Context& ctx);
// The next (previous) contact in call-district order; 0, the default record, when none.
RecordNumber NextByKey(Context& ctx);
RecordNumber PreviousByKey(Context& ctx);

// Asks for a Station Worked on a cleared form and finds its contact: a full call finds that
// station, a district digit and suffix typed without prefix the first contact whose key starts
// with them. Esc or a blank call: the record that was shown.
RecordNumber FindByCall(Context& ctx);
// Asks for an entry number on line 25: 0 the default record, a number beyond the last entry the
// last record; Esc or a negative number: the record that was shown.
RecordNumber GetByEntry(Context& ctx);

// The browse selection form: the first browsable field given a value becomes the browse and the
// first match in key order is shown; no value switches browse off.
RecordNumber BrowseSelect(Context& ctx);
// The next (previous) contact in key order whose selected field contains the search value;
// the current record when none, after the notice "LAST in file" ("FIRST in file"). A waiting
// Esc stops the search and gives the record where it started.
RecordNumber BrowseForward(Context& ctx);
RecordNumber BrowseBackward(Context& ctx);
// Line 23 while browse is on: "Looking for ", the field's label and the value.
void ShowBrowseLine(Context& ctx);

}  // namespace kestrel
