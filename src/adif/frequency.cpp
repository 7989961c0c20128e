/*
 * Fits a frequency into the 8 characters of the logbook's field by dropping decimals until it
 * does.
 */
#include "adif/frequency.hpp"

namespace kestrel {

namespace {

constexpr std::size_t kFieldLength = 8;
constexpr std::size_t kDecimals = 3;

}  // namespace

std::optional<FrequencyField> FrequencyFieldText(const Decimal& mhz) {
    const Decimal khz = Rounded(mhz, kDecimals);
    for (std::size_t decimals = kDecimals;; --decimals) {
        Decimal kept = Rounded(khz, decimals);
        std::string text = kept.whole.empty() ? "0" : kept.whole;
        if (decimals > 0) text += "." + kept.fraction;
        if (text.size() <= kFieldLength) {
            // Compares with the kHz value, not with mhz: 10368.125 kept to two decimals loses its
            // 5, while 10368.100 loses only a zero.
            bool lost = khz.fraction.find_first_not_of('0', decimals) != std::string::npos;
            return FrequencyField{std::string(kFieldLength - text.size(), ' ') + text, lost};
        }
        if (decimals == 0) return std::nullopt;
    }
}

}  // namespace kestrel
