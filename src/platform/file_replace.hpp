#pragma once

#include <filesystem>
#include <string_view>

namespace kestrel {

// Replaces the file at path with bytes as a whole, so that a power cut or a kill at any moment
// leaves either the old file or the new one, never a mix: the new bytes go to a file beside it
// (ReplacementPath), are forced out to stable storage and renamed over the old file, whose
// permissions they take; then the folder is forced out too. The file is created when missing;
// a link to a file has the file it names replaced, the link kept. Failures raise FileError, the
// old file left as it was and what was written beside it removed. SIGTERM, SIGHUP, SIGINT and
// SIGQUIT wait until it is done.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// Where ReplaceFile writes the new bytes before the rename: the name with ".kestrel-new" after
// it, which no program of the suite (all of them use DOS names of 8 and 3) takes for a file of
// its own.
std::filesystem::path ReplacementPath(const std::filesystem::path& path);

// Forces the entries of a folder (files created, renamed or removed) out to stable storage.
void SyncDirectory(const std::filesystem::path& directory);

}  // namespace kestrel
