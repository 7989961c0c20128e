#include "adif/plain_text.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kestrel {

std::string_view Trimmed(std::string_view text, std::string_view blanks) {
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

std::string_view RightTrimmed(std::string_view text) {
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

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = UpperLetter(c);
    return upper;
}

}  // namespace kestrel
