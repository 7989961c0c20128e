#pragma once

#include <string>
#include <string_view>

namespace kestrel {

inline bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// The number a text reads as: leading blanks skipped, then an optional sign and digits with at
// most one decimal point; reading stops at the first character that cannot continue the number
// (a blank inside the number ends it too). A text without digits reads as 0.
double ReadNumber(std::string_view text);

// A number as BASIC's STR$ gives it: a blank before a number that is not negative, "-" before a
// negative one, whole numbers without a point, no zero before the point (" .5"), and the
// shortest digits that read back as the same value.
std::string NumberText(double value);

}  // namespace kestrel
