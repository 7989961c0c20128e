#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "adif/decimal.hpp"
#include "shared/amateur_bands.hpp"

// The logbook's frequency field (MHz, decimal text of 8, right-aligned with 3 decimals as the
// contact form stores it).
namespace kestrel {

// The text of the frequency field for a frequency in MHz: rounded to the kHz, right-aligned,
// the point at its fixed place ("  14.074", "1296.100"), as the form stores a typed value.
// From 10 GHz on there is no room for 3 decimals: as many as fit ("10368.10", "241000.0");
// lost then says that digits of the kHz value did not fit. nullopt when even the whole MHz do
// not fit (100 THz and more).
struct FrequencyField {
    std::string text;
    bool lost = false;
};
std::optional<FrequencyField> FrequencyFieldText(const Decimal& mhz);

}  // namespace kestrel
