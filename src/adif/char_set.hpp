#pragma once

#include <string>
#include <string_view>

// Characters on their way between an ADI file and the logbook. ADI text is ASCII, but files of
// real programs carry UTF-8 or Latin-1 (Windows-1252) bytes; the logbook keeps the PC
// character set (code page 437), in which its screen shows every byte.
namespace kestrel {

struct CharacterCounts {
    int taken = 0;     // characters outside ASCII taken as they are, as PC characters
    int replaced = 0;  // written as their nearest ASCII letters, or as "?" or a blank
    bool operator==(const CharacterCounts&) const = default;
    CharacterCounts& operator+=(const CharacterCounts& other) {
        taken += other.taken;
        replaced += other.replaced;
        return *this;
    }
};

// ADI data in the logbook's character set. The bytes are read as UTF-8 when they are valid
// UTF-8, else as Windows-1252 (Latin-1 with its printable additions). A character the PC set
// has becomes its byte; any other its nearest ASCII letters, or "?"; a control character (line
// ends, tabs, NUL) a blank.
std::string LogbookText(std::string_view bytes, CharacterCounts& counts);

// Logbook text in ASCII for an ADI file: each PC character outside ASCII as its nearest ASCII
// letters (é e, ß ss, Ä A), or "?" when it has none (box drawing, symbols); NUL as a blank.
std::string AsciiText(std::string_view logbookBytes, CharacterCounts& counts);

// The nearest ASCII letters of a character (é e, ß ss, Ø O, Ł L, Œ OE); a printable ASCII
// character is itself; empty when there are none.
std::string NearestAscii(char32_t character);

}  // namespace kestrel
