#pragma once

#include <optional>
#include <string>
#include <string_view>

// Decimal numbers of ADI files (FREQ, TX_PWR) as their digits, so that rounding and fitting
// them into the logbook's text fields is exact.
namespace kestrel {

struct Decimal {
    std::string whole;     // without leading zeros; empty for 0
    std::string fraction;  // the digits after the point

    // "14.074", "0.136", "100": whole digits ("0" when none), the point only before digits.
    std::string Text() const;
    double Value() const;
};

// Digits with at most one point ("," taken as the point, as some programs write it) and at
// least one digit; leading and trailing blanks are skipped. nullopt otherwise, also for a sign.
std::optional<Decimal> ReadDecimal(std::string_view text);

// The number with exactly `decimals` fraction digits, rounded half up.
Decimal Rounded(const Decimal& number, std::size_t decimals);

}  // namespace kestrel
