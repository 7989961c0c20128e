#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lock by which a program that only reads a logbook folder sees its files between the
// operations of the run that has the folder open, never in the middle of one. It is a file of
// the folder, empty, made by whoever needs it first and never removed: the journal of a folder
// holds it exclusively from the moment it writes an operation until the operation is complete
// (or undone), readers hold it shared while they read. Neither holds it for long, so each waits
// for the other a bounded time.
namespace kestrel {

// Lower case and longer than 8.3, so that no program of the original suite takes it for one of
// its files.
inline constexpr std::string_view kCommitLockName = "kestrel-lock";

// How long a writer or a reader waits for the other before it gives up.
inline constexpr std::chrono::seconds kCommitLockPatience{30};

class CommitLock {
public:
    // The lock of the folder open as folderFd (held open by the caller), the file made when
    // missing; raises FileError when it cannot be opened.
    CommitLock(int folderFd, const std::filesystem::path& folder);
    ~CommitLock();
    CommitLock(CommitLock&& other) noexcept;
    CommitLock& operator=(CommitLock&& other) noexcept;
    CommitLock(const CommitLock&) = delete;
    CommitLock& operator=(const CommitLock&) = delete;

    // Taken for an operation (exclusive) or a read (shared), waiting for the other kind up to
    // kCommitLockPatience; raises FileError beyond it. Taken again, it changes its kind.
    void TakeExclusive();
    void TakeShared();
    void Release() noexcept;

private:
    void Take(int how);

    std::filesystem::path path_;
    int fd_ = -1;
};

// The files of a folder as read in one go between two operations.
struct FolderRead {
    enum class Outcome {
        kRead,     // bytes holds every file as it stood between two operations
        kPending,  // the journal holds an operation that is neither complete nor undone
        kMoving,   // a file was replaced while it was read
    };
    Outcome outcome = Outcome::kRead;
    // Of each name asked for, its bytes; nullopt when the folder holds no plain file by that
    // name (matched without regard to letter case).
    std::vector<std::optional<std::string>> bytes;
};

// Reads the files of folder named by names, whole, under the folder's commit lock held shared
// (the lock file made when missing). Failures of the system raise FileError.
FolderRead ReadBetweenOperations(const std::filesystem::path& folder,
                                 const std::vector<std::string>& names);

}  // namespace kestrel
