#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "shared/contact_date.hpp"

// Dates and times between the logbook (MM-DD-YY, HHMM) and ADIF (YYYYMMDD, HHMM or HHMMSS). A
// two-digit year is read by FullYear, the rule by which the logbook orders its contacts, so an
// export lists them in the logbook's order.
namespace kestrel {

// Whether year-month-day is a day of the Gregorian calendar.
bool IsCalendarDate(int year, int month, int day);

// The logbook date MM-DD-YY as YYYYMMDD, its year by FullYear; nullopt for what is not a day of
// the calendar (a date word, blanks, a damaged date).
std::optional<std::string> AdifDate(std::string_view contactDate, const CivilDate& today);

// An ADIF date, YYYYMMDD (also taken: YYYY-MM-DD, YYYY/MM/DD); nullopt when it is not a day of
// the calendar.
std::optional<CivilDate> ReadAdifDate(std::string_view text);

// The logbook's HHMM of an ADIF time, HHMM or HHMMSS (also with ":" between the parts), from
// 0000 to 2359; the seconds are dropped. nullopt when it is not such a time.
std::optional<std::string> ContactTime(std::string_view adifTime);

// Whether a logbook time is one ADIF takes: four digits from 0000 to 2359.
bool IsAdifTime(std::string_view contactTime);

}  // namespace kestrel
