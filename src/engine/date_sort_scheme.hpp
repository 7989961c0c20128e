#pragma once

#include <string>
#include <string_view>

#include "engine/section_sort.hpp"
#include "platform/clock.hpp"

// The date-order selection's scheme: contacts in order of date and time on, from a date on.
// Two-digit years are read as the latest year ending in them that is not after today, so a
// logbook that spans a turn of the century keeps its order and a start date selects by the
// whole year.
namespace kestrel {

// The 12 characters century, year, month, day, hour and minute of a contact record: a contact
// of 01-15-88 at 14:05 in 1989 gives "198801151405". A year that is not two digits (a date word,
// a blank date) has two blanks for its century, which sorts it before every date.
std::string DateTimeKey(std::string_view record, const CivilDate& today);

// Contacts that have a call-district key and a date number (ContactDateValue) of at least
// threshold (0: every contact), by DateTimeKey. Nothing else is kept up: skipped records stay
// as they are.
SortScheme DateSortScheme(double threshold, const CivilDate& today);

}  // namespace kestrel
