#include "platform/file_replace.hpp"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "platform/signal_hold.hpp"

namespace kestrel {

namespace fs = std::filesystem;

namespace {

// Writes bytes to the open file; false with errno set when that fails.
bool WriteAll(int fd, std::string_view bytes) {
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
    return true;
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
    return ReplaceFileWith(named, [bytes](const ReplacementSink& put) { put(bytes); });
}

Replaced ReplaceFileWith(const fs::path& named, const ReplacementProducer& produce) {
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

    if (int refused = HookedWriteRefusal(replacement))
        throw FileError(path, "cannot save", refused);
    ++FileCounters().opens;
    int fd =
        ::open(replacement.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError(path, "cannot save", errno);
    // The permissions are the old file's; failing to keep them costs no data.
    if (existed) ::fchmod(fd, info.st_mode & 07777);
    // After the first failed write the rest is let go unwritten; the failure is raised once all
    // is produced, so that the producer never sees a half-made file.
    int failed = 0;
    // Every few megabytes written, the system is asked to start writing them out, so that the
    // disk works while the rest is made and the forcing out at the end has little left to do.
    constexpr off_t kWriteBehind = 4 << 20;
    off_t written = 0;
    off_t started = 0;
    const ReplacementSink put = [fd, &failed, &written, &started](std::string_view bytes) {
        if (failed != 0) return;
        if (!WriteAll(fd, bytes)) {
            failed = errno;
            return;
        }
        written += static_cast<off_t>(bytes.size());
        if (written - started >= kWriteBehind) {
            ::sync_file_range(fd, started, written - started, SYNC_FILE_RANGE_WRITE);
            started = written;
        }
    };
    try {
        produce(put);
    } catch (...) {
        ::close(fd);
        ::unlink(replacement.c_str());
        throw;
    }
    if (failed == 0) {
        NoteFileEvent(FileEvent::kSync, {fd});
        if (::fsync(fd) != 0) failed = errno;
    }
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

fs::path SetFileAside(const fs::path& path) {
    fs::path aside = path;
    aside += ".kestrel-set-aside";
    struct stat info {};
    for (int number = 2; ::lstat(aside.c_str(), &info) == 0; ++number) {
        aside = path;
        aside += ".kestrel-set-aside-" + std::to_string(number);
    }
    NoteFileEvent(FileEvent::kWrite);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        throw FileError(path, "cannot set aside", errno);
    SyncDirectory(path.has_parent_path() ? path.parent_path() : fs::path("."));
    return aside;
}

int RemoveReplacementLeftovers(const fs::path& folder) {
    constexpr std::string_view kSuffix = ".kestrel-new";
    auto isLeftover = [&](const std::string& name) {
        if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) return false;
        const std::string stem = name.substr(0, name.size() - kSuffix.size());
        for (std::string_view replaced : kReplacedWhole) {
            if (stem.size() == replaced.size() &&
                ::strncasecmp(stem.c_str(), replaced.data(), stem.size()) == 0)
                return true;
        }
        return false;
    };
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!isLeftover(it->path().filename().string())) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0) continue;
        if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) continue;
        NoteFileEvent(FileEvent::kWrite);
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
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
