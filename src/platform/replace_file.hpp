#pragma once

#include <filesystem>
#include <string_view>

namespace kestrel {

// Replaces the file at path by bytes as a whole or not at all: the bytes go to a file beside it
// (ReplacementPath), are forced out to stable storage and renamed over the file, and the folder
// is forced out too. A file that existed keeps its permissions; a link to a file has the file
// it names replaced. On failure FileError is raised
// and the file at path is as it was; what was written beside it is removed.
void ReplaceFileWhole(const std::filesystem::path& path, std::string_view bytes);

// Where ReplaceFileWhole writes the new bytes before they take the file's place.
std::filesystem::path ReplacementPath(const std::filesystem::path& path);

}  // namespace kestrel
