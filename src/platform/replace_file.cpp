#include "platform/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"

namespace kestrel {

namespace {

// Writes bytes to the open file and forces them out; false with errno set when that fails.
bool WriteAndSync(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ++FileCounters().writes;
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    ++FileCounters().syncs;
    return ::fsync(fd) == 0;
}

// Forces the folder's entries out, so that the rename survives a power cut. A file system that
// cannot sync a folder says EINVAL; its renames need nothing more.
void SyncFolder(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    ++FileCounters().opens;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw FileError(path, "cannot save the folder of", errno);
    ++FileCounters().syncs;
    int failed = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    ::close(fd);
    if (failed != 0) throw FileError(path, "cannot save the folder of", failed);
}

}  // namespace

std::filesystem::path ReplacementPath(const std::filesystem::path& path) {
    std::filesystem::path beside = path;
    beside += ".new";
    return beside;
}

void ReplaceFileWhole(const std::filesystem::path& named, std::string_view bytes) {
    // A file kept elsewhere through a link is replaced where it is; the link stays.
    std::error_code error;
    std::filesystem::path path = named;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(named, error))) {
        path = std::filesystem::canonical(named, error);
        if (error) throw FileError(named, "cannot save", error.value());
    }
    const std::filesystem::path beside = ReplacementPath(path);
    struct stat info {};
    const bool existed = ::stat(path.c_str(), &info) == 0;

    ++FileCounters().opens;
    int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError(path, "cannot save", errno);
    // The permissions are the old file's; failing to keep them costs no data.
    if (existed) ::fchmod(fd, info.st_mode & 07777);
    bool written = WriteAndSync(fd, bytes);
    int failed = written ? 0 : errno;
    if (::close(fd) != 0 && failed == 0) failed = errno;
    if (failed == 0 && ::rename(beside.c_str(), path.c_str()) != 0) failed = errno;
    if (failed != 0) {
        ::unlink(beside.c_str());
        throw FileError(path, "cannot save", failed);
    }
    SyncFolder(path);
}

}  // namespace kestrel
