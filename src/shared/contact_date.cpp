#include "shared/contact_date.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/number_text.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

std::string ContactDateText(const CivilDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.month % 100, date.day % 100,
                  date.year % 100);
    return text;
}

int ContactYear(int twoDigits, const CivilDate& today) {
    int year = today.year - today.year % 100 + twoDigits;
    return year > today.year ? year - 100 : year;
}

double ContactDateValue(std::string_view date, const CivilDate& today) {
    std::string digits = FieldText(date, date_text::kYear) + FieldText(date, date_text::kMonth) +
                         FieldText(date, date_text::kDay);
    if (!std::all_of(digits.begin(), digits.end(), IsDigitChar)) return ReadNumber(digits);
    int twoDigits = (digits[0] - '0') * 10 + (digits[1] - '0');
    return ContactYear(twoDigits, today) * 10000.0 + ReadNumber(digits.substr(2));
}

}  // namespace kestrel
