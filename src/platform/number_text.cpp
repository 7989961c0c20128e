/*
 * Converts between text and doubles with from_chars and to_chars, which ignore the locale, so the
 * decimal point is a dot everywhere.
 */
#include "platform/number_text.hpp"

#include <charconv>
#include <cmath>

namespace kestrel {

double ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number.push_back(text[i++]);
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigitChar(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number.push_back(c);
    }
    if (!digits) return 0.0;
    // from_chars takes a leading minus but not a plus. A number beyond the range of a double
    // leaves value at 0.
    if (number[0] == '+') number.erase(0, 1);
    double value = 0.0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

std::string NumberText(double value) {
    if (std::isnan(value)) return " 0";
    std::string sign = std::signbit(value) && value != 0.0 ? "-" : " ";
    double magnitude = std::fabs(value);
    char digits[64];
    std::to_chars_result end{};
    // From 1e-5 up to, but not including, 1e16 the digits are written out; outside that 1e16 gives
    // " 1E+16". Zero fails this test and is caught next, whatever its sign.
    if (magnitude >= 1e-5 && magnitude < 1e16) {
        end = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed);
    } else if (magnitude == 0.0) {
        return " 0";
    } else {
        end =
            std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::scientific);
    }
    std::string text(digits, end.ptr);
    // Only a leading zero goes: 0.25 becomes ".25", 10.5 stays.
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return sign + text;
}

}  // namespace kestrel
