#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/decimal_number.hpp"

// Decimal numbers of ADI files (FREQ, TX_PWR) read as their digits.
namespace kestrel {

// Digits with at most one point ("," taken as the point, as some programs write it) and at
// least one digit; leading and trailing blanks are skipped. nullopt otherwise, also for a sign.
std::optional<Decimal> ReadDecimal(std::string_view text);

// ReadDecimal's number as pieces of the text read, for the export, which reads one in every
// contact: the whole digits without their leading zeros and the digits after the point.
struct DecimalPieces {
    std::string_view whole;
    std::string_view fraction;
    char point = 0;  // '.', ',' or 0 for none
};
std::optional<DecimalPieces> ReadDecimalPieces(std::string_view text);

// Decimal::Text of the number: a piece of the text read where it is that ("14.074" of
// "  14.074"), else made in room ("0.5" of ",5").
std::string_view DecimalText(const DecimalPieces& number, std::string& room);

}  // namespace kestrel
