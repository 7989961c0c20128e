#pragma once

#include <string>

#include "shared/context.hpp"

// The display step of the logbook screen: which record is shown, and its values.
namespace kestrel {

// Shows contact record `record` (0 means record 1, the default record) and makes it the
// current record; a number that names no record of the file shows the last one. Row 1 tells
// " DEFAULT " for the default record and the entry number (record - 1) of every record.
void ShowRecord(Context& ctx, double record);

// The entry number of the current record at row 1, column 47, right-aligned in 5 places.
void ShowEntryNumber(Context& ctx);
// The entry number of a record (the record number - 1) in digits.
std::string EntryText(double record);

}  // namespace kestrel
