#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.hpp"

// Dates and times between the logbook (MM-DD-YY, HHMM) and ADIF (YYYYMMDD, HHMM or HHMMSS).
namespace kestrel {

// The year of a two-digit logbook year: the latest year ending in those digits that is not
// after today's year (with today in 2025, 25 is 2025 and 26 is 1926). The logbook orders its
// contacts by the same rule, so an export lists them in the logbook's order.
int FullYear(int twoDigits, const CivilDate& today);

// Whether year-month-day is a day of the Gregorian calendar.
bool IsCalendarDate(int year, int month, int day);

// The logbook date MM-DD-YY as YYYYMMDD, its year by FullYear; nullopt for what is not a day of
// the calendar (a date word, blanks, a damaged date).
std::optional<std::string> AdifDate(std::string_view contactDate, const CivilDate& today);

// An ADIF date, YYYYMMDD (also taken: YYYY-MM-DD, YYYY/MM/DD); nullopt when it is not a day of
// the calendar.
std::optional<CivilDate> ReadAdifDate(std::string_view text);

// The logbook's MM-DD-YY of a date.
std::string ContactDate(const CivilDate& date);

// The logbook's HHMM of an ADIF time, HHMM or HHMMSS (also with ":" between the parts), from
// 0000 to 2359; the seconds are dropped. nullopt when it is not such a time.
std::optional<std::string> ContactTime(std::string_view adifTime);

// Whether a logbook time is one ADIF takes: four digits from 0000 to 2359.
bool IsAdifTime(std::string_view contactTime);

}  // namespace kestrel
