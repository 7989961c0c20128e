#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "adif/decimal.hpp"

// The logbook's frequency field (MHz, decimal text of 8, right-aligned with 3 decimals as the
// contact form stores it) and the bands of ADIF.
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

// A band of ADIF: its name and its edges in MHz, both inside it.
struct Band {
    std::string_view name;
    double lowest;
    double highest;
    std::string_view inside;  // the first whole kHz in the band: the frequency of a bare BAND
};

// The band holding a frequency; nullptr when there is none.
const Band* BandOf(double mhz);
// The band of a name in any case ("20M", "70cm"); nullptr when there is none.
const Band* FindBand(std::string_view name);

}  // namespace kestrel
