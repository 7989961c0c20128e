#pragma once

#include "shared/context.hpp"

namespace kestrel {

inline constexpr int kHelpScreenCount = 10;

// Clears the screen and shows help screen number (1 to 10): the "General Information : "
// heading with the screen's title highlighted, a blank line, then the body.
void ShowHelpScreen(Context& ctx, int number);

}  // namespace kestrel
