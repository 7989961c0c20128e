#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrel {

struct Context;

// One field of a screen layout: where it lies in the record, its type, and where its label
// and value stand on the screen. The value starts at column + labelLength + 3.
struct FieldEntry {
    std::int16_t position = 0;    // first record position, from 1
    std::int16_t length = 0;      // on screen, and in the record for text types
    std::int16_t type = 0;        // 1..13 field types, 20 plain label, 21 highlighted heading
    std::int16_t alignRight = 0;  // 1: stored numbers shown right-aligned
    std::int16_t decimals = 0;
    std::int16_t labelShown = 0;  // 1: the label is drawn
    std::int16_t redisplay = 0;   // 1: the value is shown with the record's values
    std::int16_t editable = 0;    // 1: edited when the form is walked
    std::int16_t row = 0;
    std::int16_t column = 0;
    std::int16_t labelLength = 0;
    std::string label;
    std::int16_t browse = 0;  // 1: offered by the browse selection
};

inline constexpr int kMaxLayoutFields = 25;

// Entries 0 to 25; entry i is field i. Entry 0 is never loaded: programs build one-field
// prompts there.
using FieldTable = std::array<FieldEntry, kMaxLayoutFields + 1>;

// Loads the layout file of the file selector into the field table and sets the field count.
void LoadLayout(Context& ctx);
// Writes the start value of each field first..last into the record work string.
void StartValues(Context& ctx, int first, int last);

}  // namespace kestrel
