#include "platform/file_replace.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "platform/text_writer.hpp"

namespace kestrel {

namespace fs = std::filesystem;

std::filesystem::path ReplacementPath(const std::filesystem::path& path) {
    fs::path replacement = path;
    replacement += ".kestrel-new";
    return replacement;
}

void ReplaceFile(const fs::path& path, std::string_view bytes) {
    const fs::path replacement = ReplacementPath(path);
    auto discard = [&replacement] {
        std::error_code ignored;
        fs::remove(replacement, ignored);
    };
    try {
        TextFileWriter writer(replacement);
        writer.Write(bytes);
        writer.Sync();
        writer.Close();
    } catch (const FileError&) {
        discard();
        throw;
    }
    std::error_code error;
    fs::perms permissions = fs::status(path, error).permissions();
    if (!error && permissions != fs::perms::unknown)
        fs::permissions(replacement, permissions, error);
    // A rename writes the folder.
    ++FileCounters().writes;
    if (std::rename(replacement.c_str(), path.c_str()) != 0) {
        int failure = errno;
        discard();
        throw FileError(path, "cannot replace", failure);
    }
    SyncDirectory(path.has_parent_path() ? path.parent_path() : fs::path("."));
}

void SyncDirectory(const fs::path& directory) {
    ++FileCounters().opens;
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw FileError(directory, "cannot open the folder", errno);
    ++FileCounters().syncs;
    int synced = ::fsync(fd);
    int failure = errno;
    ::close(fd);
    if (synced != 0 && failure != EINVAL)
        throw FileError(directory, "cannot save the folder", failure);
}

}  // namespace kestrel
