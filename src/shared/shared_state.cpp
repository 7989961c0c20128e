/*
 * Builds the Transfer a program returns to end; HandOver alone puts the program path before the
 * name, and nothing is started here.
 */
#include "shared/shared_state.hpp"

namespace kestrel {

Transfer HandOver(const SharedState& state, std::string_view name) {
    return Transfer{Transfer::Kind::HandOver, state.programPath + std::string(name)};
}

Transfer StartAfresh(std::string_view name) {
    return Transfer{Transfer::Kind::StartAfresh, std::string(name)};
}

Transfer EndRun(int exitStatus) {
    return Transfer{Transfer::Kind::EndRun, {}, exitStatus};
}

}  // namespace kestrel
