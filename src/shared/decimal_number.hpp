#pragma once

#include <cstddef>
#include <string>

// A decimal number as its digits, so that rounding it and fitting it into a text field is exact.
namespace kestrel {

struct Decimal {
    std::string whole;     // without leading zeros; empty for 0
    std::string fraction;  // the digits after the point

    // "14.074", "0.136", "100": whole digits ("0" when none), the point only before digits.
    std::string Text() const;
    double Value() const;
};

// The number with exactly `decimals` fraction digits, rounded half up.
Decimal Rounded(const Decimal& number, std::size_t decimals);

}  // namespace kestrel
