#pragma once

#include <filesystem>

namespace kestrel {

// Whether the system refuses an error as it refuses writing to a read-only file, a folder
// without write permission or a read-only file system (EACCES, EPERM, EROFS).
bool IsReadOnlyError(int error);

// Whether this process may write path, asked without changing anything: for a folder, whether
// entries can be made in it; for a file, whether it can be opened for writing. The errno of the
// refusal (IsReadOnlyError), or 0; a path that does not exist is not refused (its folder decides).
int WriteRefusal(const std::filesystem::path& path);

}  // namespace kestrel
