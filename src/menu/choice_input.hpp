#pragma once

#include <string>

#include "shared/context.hpp"

namespace kestrel {

// The choice of no letters: two blanks.
inline constexpr std::string_view kBlankChoice = "  ";

// The menu's own two-letter input at the cursor. Ends at once on Esc or a key of code 241 to
// 250 (the choice stays blank), on Enter (the one letter typed, or blank), or when the second
// character is typed. Letters are upper-cased and shown in the highlight colours; Backspace
// takes back the last one; other keys below character 28 or above "z" are ignored. KeyIn is
// left holding the last key; the normal colours are in force afterwards.
std::string ReadChoice(Context& ctx);

}  // namespace kestrel
