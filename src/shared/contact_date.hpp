#pragma once

#include <string>
#include <string_view>

#include "platform/clock.hpp"

// The date of a contact as the records hold it (MM-DD-YY, or a date word), and as a number.
namespace kestrel {

// A civil date as a contact date: month, day and year of two digits each with "-" between.
std::string ContactDateText(const CivilDate& date);

// The year a contact date's two year digits stand for: the latest one ending in them that is
// not after today.
int ContactYear(int twoDigits, const CivilDate& today);

// A contact date as a number that orders contacts by date: the year is the latest one ending in
// the two digits that is not after today, so contacts on either side of a century turn keep
// their order. A date word or a damaged date orders before every date.
double ContactDateValue(std::string_view date, const CivilDate& today);

}  // namespace kestrel
