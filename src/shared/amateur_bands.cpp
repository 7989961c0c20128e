/*
 * Looks up a fixed table of bands by frequency or by name, scanning from the top and handing back
 * a pointer into the table, which stays valid for the whole run, or nullptr.
 */
#include "shared/amateur_bands.hpp"

#include <algorithm>
#include <array>

namespace kestrel {

namespace {

// The size must match the rows: a spare one would be zero-filled and match 0 MHz and an empty
// name.
constexpr std::array<Band, 33> kBands = {{
    {"2190m", 0.1357, 0.1378, "0.136"},
    {"630m", 0.472, 0.479, "0.472"},
    {"560m", 0.501, 0.504, "0.501"},
    {"160m", 1.8, 2.0, "1.8"},
    {"80m", 3.5, 4.0, "3.5"},
    {"60m", 5.06, 5.45, "5.06"},
    {"40m", 7.0, 7.3, "7"},
    {"30m", 10.1, 10.15, "10.1"},
    {"20m", 14.0, 14.35, "14"},
    {"17m", 18.068, 18.168, "18.068"},
    {"15m", 21.0, 21.45, "21"},
    {"12m", 24.89, 24.99, "24.89"},
    {"10m", 28.0, 29.7, "28"},
    {"8m", 40, 45, "40"},
    {"6m", 50, 54, "50"},
    {"5m", 54.000001, 69.9, "54.001"},
    {"4m", 70, 71, "70"},
    {"2m", 144, 148, "144"},
    {"1.25m", 222, 225, "222"},
    {"70cm", 420, 450, "420"},
    {"33cm", 902, 928, "902"},
    {"23cm", 1240, 1300, "1240"},
    {"13cm", 2300, 2450, "2300"},
    {"9cm", 3300, 3500, "3300"},
    {"6cm", 5650, 5925, "5650"},
    {"3cm", 10000, 10500, "10000"},
    {"1.25cm", 24000, 24250, "24000"},
    {"6mm", 47000, 47200, "47000"},
    {"4mm", 75500, 81000, "75500"},
    {"2.5mm", 119980, 123000, "119980"},
    {"2mm", 134000, 149000, "134000"},
    {"1mm", 241000, 250000, "241000"},
    {"submm", 300000, 7500000, "300000"},
}};

// Changes ASCII letters only, whatever the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

const Band* BandOf(double mhz) {
    // Both edges count, so 54.0 is 6m and 5m has to start just above it, at 54.000001.
    auto band = std::find_if(kBands.begin(), kBands.end(),
                             [mhz](const Band& b) { return mhz >= b.lowest && mhz <= b.highest; });
    return band == kBands.end() ? nullptr : &*band;
}

const Band* FindBand(std::string_view name) {
    // Lengths are compared first because std::equal would read past a shorter table name. Only the
    // caller's name is lowered, so table names must stay lower case.
    auto band = std::find_if(kBands.begin(), kBands.end(), [name](const Band& b) {
        return b.name.size() == name.size() &&
               std::equal(name.begin(), name.end(), b.name.begin(),
                          [](char a, char c) { return Lower(a) == c; });
    });
    return band == kBands.end() ? nullptr : &*band;
}

}  // namespace kestrel
