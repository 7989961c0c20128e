#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Small helpers on ASCII text for the ADIF fields.
namespace kestrel {

// The text without the characters of `blanks` before and after it. Inline, as the fields of
// every record are trimmed several times on their way.
inline std::string_view Trimmed(std::string_view text, std::string_view blanks = " ") {
    auto blank = [blanks](char c) {
        for (char b : blanks) {
            if (c == b) return true;
        }
        return false;
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text without blanks after it.
inline std::string_view RightTrimmed(std::string_view text) {
    // Eight blanks at a time first: the fields of a record mostly end in long runs of them.
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
    while (text.size() >= sizeof kEightBlanks) {
        std::uint64_t last = 0;
        std::memcpy(&last, text.data() + text.size() - sizeof last, sizeof last);
        if (last != kEightBlanks) break;
        text.remove_suffix(sizeof last);
    }
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// ASCII letters in upper case; every other byte as it is.
constexpr char UpperLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string UpperCase(std::string_view text);
// Whether the texts are the same but for the case of ASCII letters, as field names compare.
constexpr bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperLetter(a[i]) != UpperLetter(b[i])) return false;
    return true;
}

}  // namespace kestrel
