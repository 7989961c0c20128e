#pragma once

#include <array>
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

// An ADIF date's text held without the heap, for the export of every contact.
class AdifDateText {
public:
    AdifDateText(int year, std::string_view month, std::string_view day);
    std::string_view View() const { return {text_.data(), size_}; }

private:
    std::array<char, 16> text_{};  // room for any int year, its month and its day
    std::size_t size_ = 0;
};

// The logbook date MM-DD-YY as YYYYMMDD, its year by FullYear; nullopt for what is not a day of
// the calendar (a date word, blanks, a damaged date).
std::optional<AdifDateText> AdifDateOf(std::string_view contactDate, const CivilDate& today);
// The same as a string.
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
