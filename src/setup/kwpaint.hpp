#pragma once

#include <optional>
#include <string>

#include "shared/context.hpp"

namespace kestrel {

// Screen colour set-up: the five colours of the set-up record on the colour form (layout 3),
// each shown with its name, the screen drawn in them once the border is chosen, saved on
// request; then back to kwhub. Without a set-up record it hands control to kwowner instead.
Transfer KwpaintMain(Context& ctx);

// What the colour form prints behind a colour's value: three blanks and the colour's name
// padded to 20 characters; "   Oops, no such color" for anything but a colour number.
std::string ColourNameText(std::optional<int> colour);

}  // namespace kestrel
