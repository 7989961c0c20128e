#pragma once

#include <string_view>

#include "suite/suite.hpp"

namespace kestrel {

// Registers every program of the suite with the runner.
void RegisterPrograms(Suite& suite);

// Runs the suite on the real terminal, starting at first; gives the process exit status.
int RunOnTerminal(std::string_view first);

}  // namespace kestrel
