/*
 * Converts between a civil date and the two-digit-year text of a contact, and turns that text into
 * a sortable number. ContactDateValue reorders the digits to year, month, day and lets FullYear
 * choose the century from today's date.
 */
#include "shared/contact_date.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/number_text.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

std::string ContactDateText(const CivilDate& date) {
    const int parts[] = {date.month % 100, date.day % 100, date.year % 100};
    // The remainder of a negative number is negative, which the digit arithmetic below cannot
    // write, so such dates take the snprintf path.
    if (std::all_of(std::begin(parts), std::end(parts), [](int part) { return part >= 0; })) {
        // Two digits each, without the formatting of printf: an import dates every contact.
        std::string text = "00-00-00";
        for (std::size_t i = 0; i < 3; ++i) {
            text[3 * i] = static_cast<char>('0' + parts[i] / 10);
            text[3 * i + 1] = static_cast<char>('0' + parts[i] % 10);
        }
        return text;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.month % 100, date.day % 100,
                  date.year % 100);
    return text;
}

int FullYear(int twoDigits, const CivilDate& today) {
    // With today in 2024, 24 gives 2024, while 25 first gives 2025, which is later than this year,
    // and so becomes 1925.
    int year = today.year - today.year % 100 + twoDigits;
    return year > today.year ? year - 100 : year;
}

double ContactDateValue(std::string_view date, const CivilDate& today) {
    using namespace date_text;
    // Year, month and day side by side, gathered without a string: a sort reads the date of
    // every contact.
    constexpr FieldSpan kParts[] = {kYear, kMonth, kDay};
    char gathered[kYear.length + kMonth.length + kDay.length];
    std::size_t n = 0;
    for (const FieldSpan& part : kParts) {
        for (std::size_t at = part.Offset(); at < part.Offset() + part.length; ++at)
            gathered[n++] = at < date.size() ? date[at] : ' ';
    }
    const std::string_view digits(gathered, n);
    // A short date was filled with blanks above, so it too fails this test and is read by
    // ReadNumber.
    if (!std::all_of(digits.begin(), digits.end(), IsDigitChar)) return ReadNumber(digits);
    auto pair = [&digits](std::size_t i) { return (digits[i] - '0') * 10 + (digits[i + 1] - '0'); };
    // "03-15-24" is gathered as "240315" and, with today in 2024, gives 20240315.
    return FullYear(pair(0), today) * 10000.0 + pair(2) * 100 + pair(4);
}

}  // namespace kestrel
