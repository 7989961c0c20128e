#pragma once

#include <array>
#include <string_view>

namespace kestrel {

struct StateRow {
    std::string_view code;  // two characters
    std::string_view name;
};

inline constexpr int kStateRows = 53;

// The states of the contact form and the QSL totals, searched from the top: 51 states and
// districts, two blanks for a foreign contact, and the end row "??" for a code that is not a
// state.
const std::array<StateRow, kStateRows>& StateTable();

// The row of the first equal code, or the end row.
int FindStateRow(std::string_view code);
inline bool IsEndRow(int row) {
    return row == kStateRows - 1;
}

// A state's name padded with blanks to 20 characters.
std::string StateName20(int row);

}  // namespace kestrel
