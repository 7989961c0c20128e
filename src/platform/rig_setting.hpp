#pragma once

#include <optional>

#include "platform/line_conversation.hpp"

namespace kestrel {

// The station's radio for a run: the rigctld that shares it, as KESTREL_RIG names it
// ("HOST:PORT", such as 127.0.0.1:4532).
struct RigSetting {
    std::optional<NetAddress> address;  // nullopt when KESTREL_RIG names no address
    // The operator has been told that the rig cannot be read, and it has not been read since:
    // the trouble is not told again.
    bool troubleTold = false;
};

// The rig KESTREL_RIG names; nullopt when it is unset or empty, and the run has no rig.
std::optional<RigSetting> RigSettingFromEnvironment();

}  // namespace kestrel
