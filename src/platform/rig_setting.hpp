#pragma once

#include <chrono>
#include <optional>

#include "platform/line_conversation.hpp"

namespace kestrel {

// The station's radio for a run: the rigctld that shares it, as KESTREL_RIG names it
// ("HOST:PORT", such as 127.0.0.1:4532).
// How long a reading may take, connection included: a rig on the station's own network answers
// well within it, and the operator does not wait longer for a field the rig would fill.
inline constexpr auto kRigAnswerTime = std::chrono::milliseconds(500);

struct RigSetting {
    std::optional<NetAddress> address;  // nullopt when KESTREL_RIG names no address
    std::chrono::milliseconds answerTime = kRigAnswerTime;
    // The operator has been told that the rig cannot be read, and it has not been read since:
    // the trouble is not told again.
    bool troubleTold = false;
};

// The rig KESTREL_RIG names; nullopt when it is unset or empty, and the run has no rig.
std::optional<RigSetting> RigSettingFromEnvironment();

}  // namespace kestrel
