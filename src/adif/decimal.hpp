#pragma once

#include <optional>
#include <string_view>

#include "shared/decimal_number.hpp"

// Decimal numbers of ADI files (FREQ, TX_PWR) read as their digits.
namespace kestrel {

// Digits with at most one point ("," taken as the point, as some programs write it) and at
// least one digit; leading and trailing blanks are skipped. nullopt otherwise, also for a sign.
std::optional<Decimal> ReadDecimal(std::string_view text);

}  // namespace kestrel
