/*
 * Builds the texts shown for refused file operations.
 */
#include "platform/file_error.hpp"

#include <cstring>

namespace kestrel {

// Only the file name enters the text, as in "cannot open LOG.DAT: Permission denied"; error 0
// leaves the reason out.
FileError::FileError(const std::filesystem::path& path, const std::string& what, int error)
    : std::runtime_error(what + " " + path.filename().string() +
                         (error != 0 ? std::string(": ") + std::strerror(error) : std::string())),
      path_(path),
      error_(error) {}

std::string StoppedBy(const FileError& error) {
    return std::string("Kestrel stopped: ") + error.what() + ".";
}

}  // namespace kestrel
