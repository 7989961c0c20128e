#include "adif/plain_text.hpp"

#include <algorithm>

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
