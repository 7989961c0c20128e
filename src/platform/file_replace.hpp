#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_error.hpp"

namespace kestrel {

// What ReplaceFile leaves once the new file has taken the old one's place. When the folder
// could not be forced out after the rename, folderFailure says why: the new file is the file
// from now on, but a power cut may yet bring back the old one.
struct Replaced {
    std::string fileName;
    std::optional<FileError> folderFailure;

    bool Durable() const { return !folderFailure; }
    // For the operator, when not Durable: the file is saved, may not survive a power cut, why.
    std::string Notice() const;
};

// Replaces the file at path with bytes as a whole, so that a power cut or a kill at any moment
// leaves either the old file or the new one, never a mix: the new bytes go to a file beside it
// (ReplacementPath), are forced out to stable storage and renamed over the old file, whose
// permissions they take; then the folder is forced out too. The file is created when missing;
// a link to a file has the file it names replaced, the link kept. Failures up to the rename
// raise FileError, the old file left as it was and what was written beside it removed; a
// failure to force the folder out comes back in Replaced. SIGTERM, SIGHUP, SIGINT and SIGQUIT
// wait until it is done.
[[nodiscard]] Replaced ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// Where ReplaceFile writes the new bytes before the rename: the name with ".kestrel-new" after
// it, which no program of the suite (all of them use DOS names of 8 and 3) takes for a file of
// its own.
std::filesystem::path ReplacementPath(const std::filesystem::path& path);

// Forces the entries of a folder (files created, renamed or removed) out to stable storage.
void SyncDirectory(const std::filesystem::path& directory);

}  // namespace kestrel
