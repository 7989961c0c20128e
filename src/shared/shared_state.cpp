#include "shared/shared_state.hpp"

namespace kestrel {

void HandOver(const SharedState& state, std::string_view name) {
    throw Transfer{Transfer::Kind::HandOver, state.programPath + std::string(name)};
}

void StartAfresh(std::string_view name) {
    throw Transfer{Transfer::Kind::StartAfresh, std::string(name)};
}

void EndRun(int exitStatus) {
    throw Transfer{Transfer::Kind::EndRun, {}, exitStatus};
}

}  // namespace kestrel
