#include "platform/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "platform/signal_hold.hpp"

namespace kestrel {

namespace fs = std::filesystem;

namespace {

// Writes bytes to the open file and forces them out; false with errno set when that fails.
bool WriteAndSync(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        NoteFileEvent(FileEvent::kWrite, {fd});
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    NoteFileEvent(FileEvent::kSync, {fd});
    return ::fsync(fd) == 0;
}

}  // namespace

fs::path ReplacementPath(const fs::path& path) {
    fs::path replacement = path;
    replacement += ".kestrel-new";
    return replacement;
}

std::string Replaced::Notice() const {
    if (!folderFailure) return {};
    const int error = folderFailure->Error();
    return fileName + " is saved, but its folder could not be forced out to the disk" +
           (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string()) +
           ": a power cut may yet undo the change";
}

Replaced ReplaceFile(const fs::path& named, std::string_view bytes) {
    SignalHold hold;
    // A file kept elsewhere through a link is replaced where it is; the link stays.
    std::error_code error;
    fs::path path = named;
    if (fs::is_symlink(fs::symlink_status(named, error))) {
        path = fs::canonical(named, error);
        if (error) throw FileError(named, "cannot save", error.value());
    }
    const fs::path replacement = ReplacementPath(path);
    struct stat info {};
    const bool existed = ::stat(path.c_str(), &info) == 0;

    ++FileCounters().opens;
    int fd = ::open(replacement.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError(path, "cannot save", errno);
    // The permissions are the old file's; failing to keep them costs no data.
    if (existed) ::fchmod(fd, info.st_mode & 07777);
    bool written = WriteAndSync(fd, bytes);
    int failed = written ? 0 : errno;
    if (::close(fd) != 0 && failed == 0) failed = errno;
    if (failed == 0) {
        NoteFileEvent(FileEvent::kWrite);  // a rename writes the folder
        if (::rename(replacement.c_str(), path.c_str()) != 0) failed = errno;
    }
    if (failed != 0) {
        ::unlink(replacement.c_str());
        throw FileError(path, "cannot save", failed);
    }
    Replaced replaced{named.filename().string(), std::nullopt};
    try {
        SyncDirectory(path.has_parent_path() ? path.parent_path() : fs::path("."));
    } catch (const FileError& failure) {
        replaced.folderFailure = failure;
    }
    return replaced;
}

void SyncDirectory(const fs::path& directory) {
    NoteFileEvent(FileEvent::kFolderSync, {-1, directory.c_str()});
    ++FileCounters().opens;
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw FileError(directory, "cannot open the folder", errno);
    int synced = ::fsync(fd);
    int failure = errno;
    ::close(fd);
    // A file system that cannot sync a folder says EINVAL; its renames need nothing more.
    if (synced != 0 && failure != EINVAL)
        throw FileError(directory, "cannot save the folder", failure);
}

}  // namespace kestrel
