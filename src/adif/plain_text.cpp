/*
 * Copies a text with its ASCII letters in upper case, whatever the locale.
 */
#include "adif/plain_text.hpp"

namespace kestrel {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = UpperLetter(c);
    return upper;
}

}  // namespace kestrel
