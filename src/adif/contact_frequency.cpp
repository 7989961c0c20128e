/*
 * Reads a frequency field as megahertz and finds its band, with 0 meaning no number and therefore
 * no band.
 */
#include "adif/contact_frequency.hpp"

#include <charconv>
#include <optional>
#include <string>

#include "adif/decimal.hpp"

namespace kestrel {

double FieldMegahertz(std::string_view frequencyField) {
    const std::optional<DecimalPieces> mhz = ReadDecimalPieces(frequencyField);
    if (!mhz) return 0;
    // Holds the digits when they are not a piece of the field, so it must outlive the parse.
    std::string room;
    const std::string_view digits = DecimalText(*mhz, room);
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

const Band* FieldBand(std::string_view frequencyField) {
    const double mhz = FieldMegahertz(frequencyField);
    return mhz > 0 ? BandOf(mhz) : nullptr;
}

}  // namespace kestrel
