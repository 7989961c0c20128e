#pragma once

#include <string>
#include <string_view>

// The logbook's three-character upper-case mode and ADIF's MODE and SUBMODE. A mode's code is
// its ADIF name cut to three characters, as the contact form keeps it when the operator types
// it: RTTY is RTT, SSTV SST, JT65 JT6. A submode the logbook keeps on its own has a code in the
// same way (USB, FT4, JS8); one whose three characters would be those of a mode (PSK31 is
// PSK) is kept as its mode.
//
//   code  MODE          SUBMODE      code  MODE          SUBMODE
//   AM    AM                         MSK   MSK144
//   ATV   ATV                        OLI   OLIVIA
//   CW    CW                         PKT   PKT
//   PCW   CW            PCW          PSK   PSK
//   FM    FM                         ROS   ROS
//   FT8   FT8                        RTT   RTTY
//   HEL   HELL                       SSB   SSB
//   JT4   JT4                        USB   SSB           USB
//   JT6   JT65                       LSB   SSB           LSB
//   JT9   JT9                        SST   SSTV
//   MFS   MFSK                       WSP   WSPR
//   FT4   MFSK          FT4          DIG   DIGITALVOICE
//   JS8   MFSK          JS8          DMR   DIGITALVOICE  DMR
//   FST   MFSK          FST4         DST   DIGITALVOICE  DSTAR
//   Q65   MFSK          Q65          C4F   DIGITALVOICE  C4FM
//   CON   CONTESTI                   FRE   DIGITALVOICE  FREEDV
//   FSK   FSK441                     M17   DIGITALVOICE  M17
//
// Older files carry submodes as modes (MODE USB, PSK31, JS8, FT4): they are read as the pair.
namespace kestrel {

struct ModeRow {
    std::string_view code;
    std::string_view mode;
    std::string_view submode;  // empty for a mode of its own
};

// The row of a logbook mode code (three characters, blanks after a shorter one allowed);
// nullptr for a code outside the table.
const ModeRow* FindModeCode(std::string_view code);

// The logbook's mode of an ADIF MODE and SUBMODE (either may be empty), and what could not be
// kept: an unknown submode, an unknown mode cut to three characters. note is empty when all
// of it is kept.
struct LogbookMode {
    std::string code;  // up to three characters
    std::string note;
};
LogbookMode ModeFromAdif(std::string_view mode, std::string_view submode);

}  // namespace kestrel
