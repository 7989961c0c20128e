#pragma once

#include <cstdint>

namespace kestrel {

// The glyph of a byte of the PC character set (code page 437) as a Unicode code point.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte of the PC character set that shows a Unicode code point, or -1.
int UnicodeToCp437(char32_t codePoint);

}  // namespace kestrel
