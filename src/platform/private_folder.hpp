#pragma once

#include <filesystem>
#include <string_view>

namespace kestrel {

// Makes a new folder that only this user can enter, named prefix and six random characters,
// under $TMPDIR (or /tmp when that is unset or empty). A FileError says why none was made.
std::filesystem::path MakePrivateFolder(std::string_view prefix);

}  // namespace kestrel
