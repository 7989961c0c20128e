/*
 * Asks the C library for the character set of the environment's locale through a temporary locale
 * object, and judges by the name's spelling if none can be made.
 */
#include "platform/locale_charset.hpp"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace kestrel {

namespace {

// A locale name such as "en_US.UTF-8" or "de_DE.utf8".
bool NameSaysUtf8(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

}  // namespace

bool EnvironmentIsUtf8() {
    if (locale_t named = newlocale(LC_CTYPE_MASK, "", locale_t{}); named != locale_t{}) {
        const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, named), "UTF-8") == 0;
        freelocale(named);
        return utf8;
    }
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset; the first filled one decides alone, so LC_ALL "C"
        // outweighs a UTF-8 LANG.
        if (value != nullptr && *value != '\0') return NameSaysUtf8(value);
    }
    return false;
}

}  // namespace kestrel
