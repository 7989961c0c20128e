#include "adif/decimal.hpp"

#include "adif/plain_text.hpp"

namespace kestrel {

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

}  // namespace kestrel
