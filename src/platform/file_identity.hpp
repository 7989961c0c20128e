#pragma once

#include <filesystem>

namespace kestrel {

// Whether path names file, however it is written: relative or absolute, through symbolic links
// (one that points nowhere yet counts as where it points), as a hard link, or with its name in
// another letter case, as the suite matches names. Two files that both exist are the same when
// their device and inode are; otherwise they are when they stand in the same folder under names
// equal but for letter case.
bool NamesSameFile(const std::filesystem::path& path, const std::filesystem::path& file);

}  // namespace kestrel
