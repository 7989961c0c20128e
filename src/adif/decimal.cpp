#include "adif/decimal.hpp"

#include <charconv>

#include "adif/plain_text.hpp"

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

std::optional<Decimal> ReadDecimal(std::string_view text) {
    text = Trimmed(text);
    Decimal number;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            (point ? number.fraction : number.whole) += c;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (number.whole.empty() && number.fraction.empty()) return std::nullopt;
    number.whole.erase(0, number.whole.find_first_not_of('0'));
    return number;
}

Decimal Rounded(const Decimal& number, std::size_t decimals) {
    Decimal rounded = number;
    if (number.fraction.size() <= decimals) {
        rounded.fraction.resize(decimals, '0');
        return rounded;
    }
    std::string digits = number.whole + number.fraction.substr(0, decimals);
    if (number.fraction[decimals] >= '5') {
        std::size_t i = digits.size();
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
