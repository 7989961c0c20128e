#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/line_conversation.hpp"
#include "platform/rig_setting.hpp"

// The station's radio as hamlib's rigctld shares it with the other programs of the station: one
// short conversation in its network protocol for each reading ("f" for the frequency in Hz,
// "m" for the mode and passband, "RPRT n" for an error), never holding the rig. Everything the
// daemon sends is checked before any of it is kept.
namespace kestrel {

// What the rig reads.
struct RigReading {
    std::uint64_t hertz = 0;
    std::string mode;  // a mode word of hamlib ("USB", "PKTUSB")
};

// Why the rig gave no reading.
enum class RigTrouble {
    None,
    NoAddress,    // the setting names no address
    Refused,      // nothing listens there: rigctld is not running
    Unreachable,  // no way to that address
    NoAnswer,     // no whole answer within the time allowed
    Closed,       // the daemon closed the connection before it answered
    Overlong,     // a line longer than any answer
    Failed,       // the system refused a socket call
    NoFrequency,  // the answer to "f" is no frequency
    NoMode,       // the answer to "m" is no mode of hamlib, or its passband no number
    Error,        // the daemon answered "RPRT" with an error number
};

struct RigAnswer {
    std::optional<RigReading> reading;  // set when trouble is None
    RigTrouble trouble = RigTrouble::None;
    int error = 0;  // the number of "RPRT", for RigTrouble::Error
};

// Asks the rigctld of the setting for the frequency and the mode, within the setting's answer time.
RigAnswer AskRig(const RigSetting& rig);

// What is wrong, in words for the operator: "The rig at 127.0.0.1:4532 refuses the connection:
// is rigctld running?"
std::string RigTroubleText(const RigSetting& rig, const RigAnswer& answer);

}  // namespace kestrel
