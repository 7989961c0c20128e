#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the logbook makes of the rig's values: the frequency as the MHz of the frequency field,
// the mode as the logbook's three-character mode.
namespace kestrel {

// Whether word is a mode hamlib names.
bool IsRigMode(std::string_view word);

// The logbook's mode of a rig mode: SSB for USB and LSB, CW for CW and its reverse, AM, FM,
// and RTT (as the logbook keeps RTTY) for RTTY and its reverse, the narrow forms with them.
// nullopt for the data modes (PKTUSB and the like, where the program on the computer decides
// between FT8, PSK and the rest) and every other mode: the operator types those.
std::optional<std::string_view> LogbookModeOf(std::string_view rigMode);

// The frequency in MHz with `decimals` decimals, rounded half up ("14.074", "0.136").
std::string MegahertzText(std::uint64_t hertz, int decimals);

// Whether the frequency lies in an amateur band.
bool InAmateurBand(std::uint64_t hertz);

}  // namespace kestrel
