#pragma once

#include <string>
#include <string_view>

#include "sort/section_sort.hpp"

// The date-order selection's scheme: contacts in order of date and time on, from a date on.
namespace kestrel {

// A date text MM-DD-YY read as one number of year, month and day: 01-15-88 gives 880115. Read
// by the text-to-number rule, so a date word or a blank date gives 0.
double DateNumber(std::string_view date);

// The 10 characters year, month, day, hour and minute of a contact record.
std::string DateTimeKey(std::string_view record);

// Contacts that have a call-district key and a date number of at least threshold (0: every
// contact), by DateTimeKey. Nothing else is kept up: skipped records stay as they are.
SortScheme DateSortScheme(double threshold);

}  // namespace kestrel
