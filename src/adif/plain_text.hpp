#pragma once

#include <string>
#include <string_view>

// Small helpers on ASCII text for the ADIF fields.
namespace kestrel {

// The text without the characters of `blanks` before and after it.
std::string_view Trimmed(std::string_view text, std::string_view blanks = " ");
// The text without blanks after it.
std::string_view RightTrimmed(std::string_view text);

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
