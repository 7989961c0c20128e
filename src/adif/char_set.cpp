/*
 * Converts text both ways between ADI files and the logbook's code page 437. Either direction
 * hands back printable ASCII unchanged at once; otherwise it goes character by character and falls
 * back on NearestAscii, then on "?", for what the target set lacks. Text coming in is decoded as a
 * whole, as UTF-8 or else as Windows-1252, before any of it is converted. The caller's counts are
 * added to, not reset, so one CharacterCounts can gather many texts.
 */
#include "adif/char_set.hpp"

#include <algorithm>
#include <array>

#include "platform/cp437.hpp"

namespace kestrel {

namespace {

constexpr char32_t kUnknown = 0xFFFD;

// Windows-1252 bytes 0x80 to 0x9F; kUnknown where it has none.
constexpr std::array<char32_t, 32> kWindows1252 = {
    0x20AC,   kUnknown, 0x201A, 0x0192, 0x201E, 0x2026,   0x2020, 0x2021,
    0x02C6,   0x2030,   0x0160, 0x2039, 0x0152, kUnknown, 0x017D, kUnknown,
    kUnknown, 0x2018,   0x2019, 0x201C, 0x201D, 0x2022,   0x2013, 0x2014,
    0x02DC,   0x2122,   0x0161, 0x203A, 0x0153, kUnknown, 0x017E, 0x0178,
};

// U+00A0 to U+00FF.
constexpr std::array<std::string_view, 96> kLatin1 = {
    " ", "!", "c", "L", "",  "Y", "|",  "",  "",  "C", "a", "\"", "",  "-", "R",  "",
    "",  "",  "2", "3", "'", "u", "",   ".", "",  "1", "o", "\"", "",  "",  "",   "?",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E",  "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U",  "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e",  "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "/", "o", "u", "u", "u",  "u", "y", "th", "y",
};

// U+0100 to U+017F, one letter each; "*" marks the four two-letter ones.
constexpr std::string_view kLatinExtended =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**"
    "RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// NearestAscii indexes the string by code point less 0x100, so a letter too many or too few would
// shift all those behind it.
static_assert(kLatinExtended.size() == 128);

// Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
// unsigned, they fail the second.
bool IsPrintableAscii(char c) {
    return c >= ' ' && c < 127;
}

bool AllPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsPrintableAscii);
}

// The code points of valid UTF-8 (no overlong forms, no surrogates); false otherwise.
bool DecodeUtf8(std::string_view bytes, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        // Bytes 0x80 to 0xC1 and from 0xF5 up cannot begin a character: 0xC0 and 0xC1 would begin
        // overlong forms only, and 0xF5 would lead past U+10FFFF.
        int extra = lead < 0x80                   ? 0
                    : lead >= 0xC2 && lead < 0xE0 ? 1
                    : lead >= 0xE0 && lead < 0xF0 ? 2
                    : lead >= 0xF0 && lead < 0xF5 ? 3
                                                  : -1;
        // The lead and its extra bytes must all be there, so a sequence cut off by the end of the
        // text is invalid.
        if (extra < 0 || bytes.size() - i <= static_cast<std::size_t>(extra)) return false;
        // The mask keeps the lead's own bits: 0x1F, 0x0F or 0x07 for one, two or three further
        // bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9, which is é.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        // The least code that needs each length. E0 80 80 has a valid lead and valid followers but
        // decodes to 0, below 0x800, and is refused here as overlong.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            return false;
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Counts one replacement for a character, however many letters are written for it.
void AppendReplacement(std::string& out, char32_t character, CharacterCounts& counts) {
    std::string nearest = NearestAscii(character);
    out += nearest.empty() ? "?" : nearest;
    ++counts.replaced;
}

}  // namespace

std::string NearestAscii(char32_t c) {
    if (c >= ' ' && c < 127) return std::string(1, static_cast<char>(c));
    // Some entries are empty, such as that of § (0xA7); AppendReplacement then writes "?".
    if (c >= 0xA0 && c < 0x100) return std::string(kLatin1[c - 0xA0]);
    if (c >= 0x100 && c < 0x180) {
        // The four two-letter characters must be caught before the table is indexed, or they would
        // come out as "*".
        switch (c) {
            case 0x132:
                return "IJ";
            case 0x133:
                return "ij";
            case 0x152:
                return "OE";
            case 0x153:
                return "oe";
            default:
                return std::string(1, kLatinExtended[c - 0x100]);
        }
    }
    switch (c) {
        case 0x0192:
            return "f";
        case 0x02C6:
            return "^";
        case 0x02DC:
            return "~";
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x201B:
        case 0x2032:
            return "'";
        case 0x201C:
        case 0x201D:
        case 0x201E:
            return "\"";
        case 0x2013:
        case 0x2014:
        case 0x2212:
            return "-";
        case 0x2026:
            return "...";
        case 0x2039:
            return "<";
        case 0x203A:
            return ">";
        case 0x20AC:
            return "EUR";
        case 0x2122:
            return "TM";
        case 0x207F:
            return "n";
        // The Greek letters of the PC character set.
        case 0x03B1:
            return "a";
        case 0x0393:
            return "G";
        case 0x03C0:
            return "p";
        case 0x03A3:
            return "S";
        case 0x03C3:
            return "s";
        case 0x03C4:
            return "t";
        case 0x03A6:
            return "F";
        case 0x0398:
            return "TH";
        case 0x03A9:
            return "O";
        case 0x03B4:
            return "d";
        case 0x03C6:
            return "f";
        case 0x03B5:
            return "e";
        default:
            return {};
    }
}

std::string LogbookText(std::string_view bytes, CharacterCounts& counts) {
    if (AllPrintableAscii(bytes)) return std::string(bytes);
    std::u32string characters;
    if (!DecodeUtf8(bytes, characters)) {
        // The failed decode has left the characters before the bad bytes here; without clearing,
        // they would appear twice.
        characters.clear();
        for (char byte : bytes) {
            auto b = static_cast<unsigned char>(byte);
            // Outside 0x80 to 0x9F the byte is its own code point, so a lone E9 is é. A byte
            // without a character becomes U+FFFD, for which NearestAscii has no letters.
            characters.push_back(b >= 0x80 && b < 0xA0 ? kWindows1252[b - 0x80] : b);
        }
    }
    std::string out;
    out.reserve(bytes.size());
    for (char32_t c : characters) {
        if (c < 0x80) {
            // Each control character is replaced by itself, so CR LF becomes two blanks and counts
            // as two replacements.
            bool control = c < ' ' || c == 127;
            out += control ? ' ' : static_cast<char>(c);
            if (control) ++counts.replaced;
            continue;
        }
        int pc = UnicodeToCp437(c);
        // Only bytes from 128 up are taken as PC characters, as those below are handled as ASCII.
        // é becomes the single byte 0x82 and counts as taken.
        if (pc >= 128) {
            out += static_cast<char>(pc);
            ++counts.taken;
        } else {
            AppendReplacement(out, c, counts);
        }
    }
    return out;
}

std::string AsciiText(std::string_view logbookBytes, CharacterCounts& counts) {
    if (AllPrintableAscii(logbookBytes)) return std::string(logbookBytes);
    std::string out;
    out.reserve(logbookBytes.size());
    for (char byte : logbookBytes) {
        if (IsPrintableAscii(byte)) {
            out += byte;
        } else if (byte == '\0') {
            out += ' ';
            ++counts.replaced;
        } else {
            // Bytes 1 to 31 and 127 come here too, not only those from 128 up, and are looked up
            // as PC characters.
            AppendReplacement(out, Cp437ToUnicode(static_cast<std::uint8_t>(byte)), counts);
        }
    }
    return out;
}

}  // namespace kestrel
