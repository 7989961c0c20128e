/*
 * Guards a logbook folder with flock on a lock file and reads a set of files under it as one
 * consistent snapshot. ReadBetweenOperations opens the folder, takes the lock shared, looks at the
 * journal, reads the files whole and last checks that their paths still lead to the same files.
 * Destructors close the descriptors, and closing the lock's descriptor drops the lock, so early
 * returns and exceptions need no clean-up of their own.
 */
#include "platform/commit_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/drives.hpp"
#include "platform/file_error.hpp"
#include "platform/file_io.hpp"
#include "platform/io_counters.hpp"
#include "platform/journal.hpp"

namespace kestrel {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kRetryPause{2};

// Owns one descriptor and closes it on every way out of a scope; a negative value stands for a
// failed open and is left alone.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Inode numbers are unique only within one device, so both numbers must agree.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

CommitLock::CommitLock(int folderFd, const fs::path& folder) : path_(folder / kCommitLockName) {
    const std::string name(kCommitLockName);
    ++FileCounters().opens;
    // Read-only access is enough for flock. A symbolic link under the lock's name is refused
    // rather than followed.
    fd_ = ::openat(folderFd, name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) throw FileError(path_, "cannot open the lock", errno);
}

CommitLock::~CommitLock() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so only one object ever closes the descriptor.
CommitLock::CommitLock(CommitLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

CommitLock& CommitLock::operator=(CommitLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void CommitLock::Take(int how) {
    const auto deadline = std::chrono::steady_clock::now() + kCommitLockPatience;
    // Asking without blocking is what lets the wait have a deadline; a refused request is tried
    // again after 2 ms. On Linux a change of kind first gives up the lock held, so another process
    // may get in between.
    while (::flock(fd_, how | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) throw FileError(path_, "cannot take the lock", errno);
        if (std::chrono::steady_clock::now() >= deadline)
            throw FileError(path_, "is held by another program too long: cannot take the lock",
                            EWOULDBLOCK);
        std::this_thread::sleep_for(kRetryPause);
    }
}

void CommitLock::TakeExclusive() {
    Take(LOCK_EX);
}

void CommitLock::TakeShared() {
    Take(LOCK_SH);
}

void CommitLock::Release() noexcept {
    if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

FolderRead ReadBetweenOperations(const fs::path& folder, const std::vector<std::string>& names) {
    ++FileCounters().opens;
    const OpenFile directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0) throw FileError(folder, "cannot open the logbook folder", errno);
    CommitLock lock(directory.Get(), folder);
    lock.TakeShared();
    FolderRead read;
    struct stat journal {};
    const std::string journalName(kJournalName);
    if (::fstatat(directory.Get(), journalName.c_str(), &journal, AT_SYMLINK_NOFOLLOW) == 0) {
        // An empty journal holds no operation, so only one with bytes in it stops the read.
        if (journal.st_size > 0) return {FolderRead::Outcome::kPending, {}};
    } else if (errno != ENOENT) {
        throw FileError(folder / journalName, "cannot look at", errno);
    }
    std::vector<std::pair<fs::path, struct stat>> identities;
    for (const std::string& name : names) {
        const fs::path path = MatchFileName(folder, name);
        ++FileCounters().opens;
        // Without O_NONBLOCK, opening a named pipe would hang until a writer came; the
        // regular-file check below then turns it away.
        const OpenFile file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        // A missing name, a symbolic link (ELOOP) or anything but a regular file adds an empty
        // entry, so bytes stays in step with names. Other open errors throw.
        if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
            if (file.Get() < 0 && errno != ENOENT && errno != ELOOP)
                throw FileError(path, "cannot open", errno);
            read.bytes.emplace_back();
            continue;
        }
        std::string bytes;
        ReadAt(file.Get(), 0, static_cast<std::size_t>(opened.st_size), bytes, AtEnd::kShort, path);
        identities.emplace_back(path, opened);
        read.bytes.emplace_back(std::move(bytes));
    }
    // A file replaced whole (not through the journal) while the files were read.
    for (const auto& [path, opened] : identities) {
        struct stat now {};
        // A file renamed over the path has a different inode from the one that was read. A file
        // rewritten in place keeps its inode and passes.
        if (::stat(path.c_str(), &now) != 0 || !SameFile(now, opened))
            return {FolderRead::Outcome::kMoving, {}};
    }
    return read;
}

}  // namespace kestrel
