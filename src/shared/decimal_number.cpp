/*
 * Rounds on the digit characters, whole and fraction joined so that a carry can cross the point;
 * only Value turns to binary floating point.
 */
#include "shared/decimal_number.hpp"

#include <charconv>

namespace kestrel {

std::string Decimal::Text() const {
    std::string text = whole.empty() ? "0" : whole;
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

double Decimal::Value() const {
    std::string text = Text();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

Decimal Rounded(const Decimal& number, std::size_t decimals) {
    Decimal rounded = number;
    // Padding needs no rounding, and returning here keeps the index at decimals below inside the
    // fraction.
    if (number.fraction.size() <= decimals) {
        rounded.fraction.resize(decimals, '0');
        return rounded;
    }
    std::string digits = number.whole + number.fraction.substr(0, decimals);
    if (number.fraction[decimals] >= '5') {
        std::size_t i = digits.size();
        // Nines become 0 and pass the carry left: 9.96 to one decimal turns 99 into 100, giving
        // 10.0.
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(0, 1, '1');
        } else {
            ++digits[i - 1];
        }
    }
    rounded.whole = digits.substr(0, digits.size() - decimals);
    rounded.whole.erase(0, rounded.whole.find_first_not_of('0'));
    rounded.fraction = digits.substr(digits.size() - decimals);
    return rounded;
}

}  // namespace kestrel
