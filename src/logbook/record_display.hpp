#pragma once

#include <string>

#include "shared/context.hpp"
#include "shared/record_number.hpp"

// The display step of the logbook screen: which record is shown, and its values.
namespace kestrel {

// Shows contact record `record` (0 means record 1, the default record) and makes it the
// current record; a number that names no record of the file shows the last one. Row 1 tells
// " DEFAULT " for the default record and the entry number (record - 1) of every record.
void ShowRecord(Context& ctx, RecordNumber record);

// The record a saved block value asks the logbook to show on entry: a whole number from 0 up
// as it stands (0, the default record; one past the last record, the last), anything else (a
// fraction, a negative number, infinity, not a number) as 0, so that the operator meets the
// default record, as on a fresh start, rather than a record picked by a damaged value.
RecordNumber RecordToShowOf(double saved);

// The entry number of the current record at row 1, right-aligned in the six places from column
// 46 (an entry of up to five digits in the five from column 47, after a blank).
void ShowEntryNumber(Context& ctx);
// The entry number of a record (the record number - 1) in digits.
std::string EntryText(RecordNumber record);

}  // namespace kestrel
