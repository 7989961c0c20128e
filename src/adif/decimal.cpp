/*
 * Splits a decimal number into its digits before and after the point without converting it, so no
 * digit is lost to rounding. ReadDecimalPieces does the parsing, ReadDecimal copies its result
 * into strings, and DecimalText turns the pieces back into text.
 */
#include "adif/decimal.hpp"

#include <algorithm>

#include "adif/plain_text.hpp"

namespace kestrel {

namespace {

// True for empty text, so that ".5" and "14." pass; ReadDecimalPieces refuses the case of both
// sides empty.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<DecimalPieces> ReadDecimalPieces(std::string_view text) {
    text = Trimmed(text);
    DecimalPieces number;
    const std::size_t point = static_cast<std::size_t>(
        std::find_if(text.begin(), text.end(), [](char c) { return c == '.' || c == ','; }) -
        text.begin());
    number.whole = text.substr(0, point);
    if (point < text.size()) {
        number.point = text[point];
        number.fraction = text.substr(point + 1);
    }
    // The split is at the first point or comma, so a second one lands in the fraction and is
    // refused here: "1,234.5" has the fraction "234.5".
    if (!AllDigits(number.whole) || !AllDigits(number.fraction)) return std::nullopt;
    if (number.whole.empty() && number.fraction.empty()) return std::nullopt;
    // A zero ends with an empty whole part, which DecimalText writes as "0".
    while (!number.whole.empty() && number.whole.front() == '0')
        number.whole.remove_prefix(1);
    return number;
}

std::optional<Decimal> ReadDecimal(std::string_view text) {
    const std::optional<DecimalPieces> pieces = ReadDecimalPieces(text);
    if (!pieces) return std::nullopt;
    return Decimal{std::string(pieces->whole), std::string(pieces->fraction)};
}

std::string_view DecimalText(const DecimalPieces& number, std::string& room) {
    // The view runs from the first whole digit to the last fraction digit, so both pieces must
    // still lie in the one text they were read from, with a "." between them. "7,05" fails that
    // test and is built in room as "7.05"; the view returned then lasts only as long as room is
    // unchanged.
    if (!number.whole.empty() && (number.fraction.empty() || number.point == '.')) {
        const char* end = number.fraction.empty() ? number.whole.data() + number.whole.size()
                                                  : number.fraction.data() + number.fraction.size();
        return {number.whole.data(), static_cast<std::size_t>(end - number.whole.data())};
    }
    room.assign(number.whole.empty() ? std::string_view("0") : number.whole);
    if (!number.fraction.empty()) {
        room += '.';
        room += number.fraction;
    }
    return room;
}

}  // namespace kestrel
