#pragma once

#include "logbook/logbook.hpp"
#include "shared/context.hpp"

// The logbook screen's command loop.
namespace kestrel {

// Checks and repairs the files, shows the record to show and reads one-letter commands until
// the operator leaves (Esc, H, the QSL menu's T) or, at once, when the index must be rebuilt
// before the contacts can be used.
void RunCommandLoop(Context& ctx, Logbook& logbook);

}  // namespace kestrel
