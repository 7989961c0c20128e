#pragma once

#include <string_view>

#include "shared/amateur_bands.hpp"

// The frequency a contact record holds, as the export reads it, for the checks that compare
// contacts by band.
namespace kestrel {

// The frequency field's number in MHz; 0 when it holds none.
double FieldMegahertz(std::string_view frequencyField);
// The band of that frequency; nullptr when it lies in none or the field holds no number.
const Band* FieldBand(std::string_view frequencyField);

}  // namespace kestrel
