#pragma once

#include <array>
#include <string_view>

#include "shared/context.hpp"

// The field editor: edits one fixed-length field of a form in place.
namespace kestrel {

// The four date words a date field takes instead of a date, typed as their first letter.
inline constexpr std::array<std::string_view, 4> kDateWords = {"DNA     ", "NEVER   ", "UNKNOWN ",
                                                               "PRESENT "};

// Where a field stands on the screen and what it holds, as far as the editor needs to know.
struct EditedField {
    int row = 1;  // screen position of the field's first character
    int column = 1;
    int length = 1;                // L, the number of positions
    int type = field_type::kText;  // the field type: it decides which typed characters are taken
    int decimals = 0;
};

// Edits WorkText in the field's screen positions until an ending key: Esc, the Up or Down
// arrow, Enter or "+" (KeyIn := the Enter key string), one of the date words D, N, U, P in a
// type 6 field (KeyIn := the upper-case letter, WorkText := the word), or, with AutoAdvance
// "Y", a character typed into the last position (KeyIn := that character, as stored). On
// return WorkText is exactly L characters. The edit position is the screen's cursor; typing
// always overwrites, Insert opens a blank, Delete closes one. The editor writes nothing
// outside the field's positions and nothing off the screen, whatever the layout says.
void EditField(Context& ctx, const EditedField& field);

}  // namespace kestrel
