#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrel {

struct Context;

// Field types: what a field holds, how the editor takes it, how it is stored and checked.
namespace field_type {
inline constexpr int kInteger = 1;         // 2-byte whole number
inline constexpr int kSingle = 2;          // 4-byte Microsoft Binary Format value
inline constexpr int kDouble = 3;          // 8-byte Microsoft Binary Format value
inline constexpr int kText = 4;            // text as typed
inline constexpr int kYesNo = 5;           // "Y" or "N"
inline constexpr int kDate = 6;            // MM-DD-YY, or a date word
inline constexpr int kMonthYear = 7;       // MM-YY
inline constexpr int kDateDigits = 8;      // MMDDYY
inline constexpr int kMonthDay = 9;        // MM-DD
inline constexpr int kDecimalZeros = 10;   // decimal text aligned on its point, "0" in front
inline constexpr int kDecimalBlanks = 11;  // the same with blanks in front
inline constexpr int kUpperText = 12;      // text in upper case
inline constexpr int kOperator = 13;       // a comparison operator
inline constexpr int kLabel = 20;          // a label without a value, drawn without " : "
inline constexpr int kHeading = 21;        // a heading, highlighted with a blank on each side
}  // namespace field_type

// Types 1 to 3 hold numbers, stored in binary; every other type holds text.
inline bool IsBinaryType(int type) {
    return type >= field_type::kInteger && type <= field_type::kDouble;
}
// Types 20 and 21 are labels of the layout, not fields of the record.
inline bool IsLabelType(int type) {
    return type == field_type::kLabel || type == field_type::kHeading;
}
// Types 10 and 11 hold decimal numbers as text.
inline bool IsDecimalTextType(int type) {
    return type == field_type::kDecimalZeros || type == field_type::kDecimalBlanks;
}
// The bytes a field of the type takes in the record: fixed for the binary types, its length
// for the others.
inline int RecordWidth(int type, int length) {
    switch (type) {
        case field_type::kInteger:
            return 2;
        case field_type::kSingle:
            return 4;
        case field_type::kDouble:
            return 8;
        default:
            return length;
    }
}

// One field of a screen layout: where it lies in the record, its type, and where its label
// and value stand on the screen. The value starts at column + labelLength + 3.
struct FieldEntry {
    std::int16_t position = 0;    // first record position, from 1
    std::int16_t length = 0;      // on screen, and in the record for text types
    std::int16_t type = 0;        // a field type (field_type)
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

// The name of the layout file of the file selector: program path, base name, two digits.
std::string LayoutFileName(const Context& ctx);
// Loads the layout file of the file selector into the field table and sets the field count.
void LoadLayout(Context& ctx);
// Writes the start value of each field first..last into the record work string.
void StartValues(Context& ctx, int first, int last);

}  // namespace kestrel
