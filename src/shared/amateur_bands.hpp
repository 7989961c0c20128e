#pragma once

#include <string_view>

// The amateur bands, as ADIF names them, with their edges: the one table of them that the ADIF
// interchange and the rig's frequency are judged by.
namespace kestrel {

// A band: its ADIF name and its edges in MHz, both inside it.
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
