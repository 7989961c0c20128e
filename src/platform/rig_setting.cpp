/*
 * Takes the rig from the environment; a value that is set but names no address still gives a
 * setting, with address nullopt.
 */
#include "platform/rig_setting.hpp"

#include <cstdlib>

namespace kestrel {

std::optional<RigSetting> RigSettingFromEnvironment() {
    const char* named = std::getenv("KESTREL_RIG");
    if (named == nullptr || *named == '\0') return std::nullopt;
    return RigSetting{ParseNetAddress(named)};
}

}  // namespace kestrel
