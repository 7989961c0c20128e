#pragma once

#include "shared/context.hpp"

namespace kestrel {

// The entry point of a run and its help: on a cold start it sets up the block, reads the path
// file and shows the opening screen; then the help screens; then it hands control to kwdesk.
Transfer KwstartMain(Context& ctx);

}  // namespace kestrel
