#pragma once

namespace kestrel {

// True when the locale the environment names (LC_ALL, else LC_CTYPE, else LANG) writes its
// characters in UTF-8: as the system knows that locale, or by its name when the system lacks it.
// The program's own locale is left as it is.
bool EnvironmentIsUtf8();

}  // namespace kestrel
