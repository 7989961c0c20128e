/*
 * Converts dates and times between the logbook's form and ADIF's, giving nullopt for text that is
 * not a real day or time. Each reader checks the length and the digits before Number sees them,
 * and only then the ranges. Both date directions end in IsCalendarDate, so they agree on which
 * days exist.
 */
#include "adif/dates_times.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace kestrel {

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks nothing itself: callers pass digits only, and at most four of them, so the value cannot
// overflow an int.
int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// The text without the separators at the given places, when each is sep; else unchanged.
std::string WithoutSeparators(std::string_view text, std::size_t first, std::size_t second,
                              char sep) {
    // Both separators must be there, so "2024-0615" stays as it is and fails the later length
    // check. The second is erased first, as erasing the first would shift its place.
    if (text.size() <= second || text[first] != sep || text[second] != sep)
        return std::string(text);
    std::string joined(text);
    joined.erase(second, 1);
    joined.erase(first, 1);
    return joined;
}

}  // namespace

bool IsCalendarDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

AdifDateText::AdifDateText(int year, std::string_view month, std::string_view day) {
    // The last four characters are held back for month and day; the 12 before them take the
    // longest int, "-2147483648", with its 11. The month and day passed in must have two
    // characters each, since memcpy reads two whatever their size.
    char* at = std::to_chars(text_.data(), text_.data() + text_.size() - 4, year).ptr;
    std::memcpy(at, month.data(), 2);
    std::memcpy(at + 2, day.data(), 2);
    size_ = static_cast<std::size_t>(at + 4 - text_.data());
}

std::optional<AdifDateText> AdifDateOf(std::string_view date, const CivilDate& today) {
    if (date.size() != 8 || date[2] != '-' || date[5] != '-') return std::nullopt;
    std::string_view month = date.substr(0, 2);
    std::string_view day = date.substr(3, 2);
    std::string_view year = date.substr(6, 2);
    if (!AllDigits(month) || !AllDigits(day) || !AllDigits(year)) return std::nullopt;
    // The century has to be settled before the day is checked, because 02-29 exists only in a leap
    // year.
    int fullYear = FullYear(Number(year), today);
    if (!IsCalendarDate(fullYear, Number(month), Number(day))) return std::nullopt;
    return AdifDateText(fullYear, month, day);
}

std::optional<std::string> AdifDate(std::string_view date, const CivilDate& today) {
    const std::optional<AdifDateText> text = AdifDateOf(date, today);
    if (!text) return std::nullopt;
    return std::string(text->View());
}

std::optional<CivilDate> ReadAdifDate(std::string_view text) {
    std::string digits = WithoutSeparators(text, 4, 7, '-');
    if (digits.size() != 8) digits = WithoutSeparators(text, 4, 7, '/');
    if (digits.size() != 8 || !AllDigits(digits)) return std::nullopt;
    std::string_view all = digits;
    CivilDate date{Number(all.substr(0, 4)), Number(all.substr(4, 2)), Number(all.substr(6, 2))};
    if (!IsCalendarDate(date.year, date.month, date.day)) return std::nullopt;
    return date;
}

std::optional<std::string> ContactTime(std::string_view text) {
    std::string digits(text);
    // "12:34:56" becomes "1234:56" and then "123456": after the first erase the second colon
    // stands at 4, no longer at 5. "12:34" becomes "1234" and skips the inner step.
    if (digits.size() >= 5 && digits[2] == ':') {
        digits.erase(2, 1);
        if (digits.size() == 7 && digits[4] == ':') digits.erase(4, 1);
    }
    if ((digits.size() != 4 && digits.size() != 6) || !AllDigits(digits)) return std::nullopt;
    std::string_view all = digits;
    if (Number(all.substr(0, 2)) > 23 || Number(all.substr(2, 2)) > 59) return std::nullopt;
    // The seconds are checked although they are dropped afterwards, so "123460" is refused and not
    // shortened to "1234".
    if (all.size() == 6 && Number(all.substr(4, 2)) > 59) return std::nullopt;
    return digits.substr(0, 4);
}

bool IsAdifTime(std::string_view time) {
    return time.size() == 4 && AllDigits(time) && Number(time.substr(0, 2)) <= 23 &&
           Number(time.substr(2, 2)) <= 59;
}

}  // namespace kestrel
