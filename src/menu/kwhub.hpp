#pragma once

#include "shared/context.hpp"

namespace kestrel {

// The main menu: opens the data files (unless the data are on drive A:), shows the two-letter
// choices and hands control to the chosen program with that row's numbers in the block; "QU"
// or Esc ends the run.
Transfer KwhubMain(Context& ctx);

}  // namespace kestrel
