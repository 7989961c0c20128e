/*
 * Creates a uniquely named work folder through mkdtemp.
 */
#include "platform/private_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/file_error.hpp"

namespace kestrel {

std::filesystem::path MakePrivateFolder(std::string_view prefix) {
    const char* chosen = std::getenv("TMPDIR");
    const std::filesystem::path parent = chosen != nullptr && *chosen != '\0' ? chosen : "/tmp";
    // mkdtemp overwrites the six X in place, so name must be a writable string and afterwards
    // holds the real path.
    std::string name = (parent / prefix).string() + "XXXXXX";
    if (::mkdtemp(name.data()) == nullptr)
        throw FileError(parent, "cannot make a work folder in", errno);
    return name;
}

}  // namespace kestrel
