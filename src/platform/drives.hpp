#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/journal.hpp"

namespace kestrel {

// Maps the suite's file names ("prefix + name", the prefix empty or a drive letter "A:" to
// "H:") to files on this machine. A data drive is the directory named by KESTREL_DRIVE_<letter>,
// or the current directory when unmapped or empty. The program prefix locates the shipped
// layout files the same way, except that an empty or unmapped prefix means the suite's own
// layout directory. Existing files are matched without regard to letter case; a new file gets
// the exact name asked for. The first data file opened in a directory locks that directory for
// the rest of the run, so two runs never write one logbook at once; under the lock, before any
// file of the directory is opened, a rollback journal found there is recovered and what a
// whole-file replacement that never happened left is removed (RemoveReplacementLeftovers), so
// every program and tool finds the logbook whole. The directory's journal is kept for the run's
// operations and released when the lock goes.
class Drives {
public:
    struct Config {
        std::filesystem::path currentDirectory;
        std::map<char, std::filesystem::path> drives;  // upper-case letter -> directory
        std::filesystem::path layoutDirectory;
        // The files the rollback journal of a data folder covers (required to take a lock).
        JournalCoverage journaled{};
    };

    explicit Drives(Config config);
    ~Drives();
    Drives(const Drives&) = delete;
    Drives& operator=(const Drives&) = delete;

    // The current directory, KESTREL_DRIVE_A..H and the layout directory of this installation.
    static Config ConfigFromEnvironment();

    // What taking a folder's lock found of a journal there.
    struct Recovery {
        std::filesystem::path folder;
        JournalRecovery found;
    };
    using RecoveryNotice = std::function<void(const Recovery&)>;

    std::filesystem::path DataFile(std::string_view name);
    // The folder that DataFile takes a name's data files from, its lock left alone.
    std::filesystem::path DataDirectory(std::string_view name) const;
    // The rollback journal of a folder of data files, which is locked (and recovered) first.
    RollbackJournal& JournalOf(const std::filesystem::path& folder);
    // Who is told, as it happens, when a lock finds a journal to undo or to remove; without one
    // (a tool without a screen), what was found waits for TakeRecoveries.
    void SetRecoveryNotice(RecoveryNotice notice) { notice_ = std::move(notice); }
    std::vector<Recovery> TakeRecoveries();
    std::filesystem::path ProgramFile(std::string_view name) const;
    std::filesystem::path CurrentDirectoryFile(std::string_view name) const;

    // The drive letter of a "X:" prefix (A to H), or 0.
    static char DriveLetter(std::string_view name);
    // The name without its drive prefix.
    static std::string_view WithoutDrive(std::string_view name);

private:
    struct Lock {
        int fd;
        RollbackJournal journal;
    };
    // The locked folder: its lock taken and its journal recovered when not yet.
    Lock& LockDirectory(const std::filesystem::path& directory);

    Config config_;
    std::map<std::filesystem::path, Lock> locks_;
    RecoveryNotice notice_;
    std::vector<Recovery> untold_;
};

// Finds the entry of directory whose name equals name without regard to case; the exact name
// when there is none.
std::filesystem::path MatchFileName(const std::filesystem::path& directory, std::string_view name);

}  // namespace kestrel
