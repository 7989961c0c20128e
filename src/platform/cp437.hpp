#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

// The glyph of a byte of the PC character set (code page 437) as a Unicode code point.
char32_t Cp437ToUnicode(std::uint8_t byte);

// Text of the PC character set as UTF-8, every byte as the glyph the PC screen shows for it.
std::string Cp437ToUtf8(std::string_view text);

// Appends text of the PC character set as UTF-8: bytes above 127 as their glyphs, the others as
// they stand (ASCII and control bytes such as a line end, which a print-out needs as bytes).
void AppendCp437AsUtf8(std::string& out, std::string_view text);

// The byte of the PC character set that shows a Unicode code point, or -1.
int UnicodeToCp437(char32_t codePoint);

}  // namespace kestrel
