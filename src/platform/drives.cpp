/*
 * Turns the suite's file names into paths and keeps one lock and one journal for each data folder
 * in use. DataFile and JournalOf go through LockDirectory, which on a folder's first use locks it,
 * recovers its journal and clears leftovers; later uses find the entry in locks_. DataDirectory,
 * ProgramFile and CurrentDirectoryFile only work out paths and take no lock. What a recovery found
 * goes to the notice function, or waits in untold_ until TakeRecoveries empties it.
 */
#include "platform/drives.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"
#include "platform/file_replace.hpp"

namespace kestrel {

namespace fs = std::filesystem;

namespace {

fs::path ExecutableDirectory() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
}

fs::path FindLayoutDirectory() {
    // The environment variable wins without a check that its directory exists. The last fallback
    // is returned unchecked too, so a wrong path shows only when a layout is opened.
    if (const char* chosen = std::getenv("KESTREL_LAYOUTS"); chosen && *chosen) return chosen;
    std::error_code error;
    fs::path installed = ExecutableDirectory() / ".." / "share" / "kestrel";
    if (fs::is_directory(installed, error)) return installed;
    if (fs::is_directory(KESTREL_SOURCE_LAYOUTS, error)) return KESTREL_SOURCE_LAYOUTS;
    return KESTREL_INSTALLED_LAYOUTS;
}

}  // namespace

fs::path MatchFileName(const fs::path& directory, std::string_view name) {
    fs::path exact = directory / std::string(name);
    std::error_code error;
    // The exact spelling goes first, so it wins where two names differ only in case. Among other
    // matches the first in directory order is taken, and that order is unspecified.
    if (fs::exists(exact, error)) return exact;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        std::string candidate = it->path().filename().string();
        // The sizes must agree because strncasecmp compares only the length of name: LOG.DATA
        // would otherwise match LOG.DAT.
        if (candidate.size() == name.size() &&
            ::strncasecmp(candidate.c_str(), std::string(name).c_str(), name.size()) == 0) {
            return it->path();
        }
    }
    return exact;
}

Drives::Drives(Config config) : config_(std::move(config)) {}

Drives::~Drives() {
    for (auto& [directory, lock] : locks_) {
        try {
            // The journal is released while the folder is still locked; closing the descriptor
            // afterwards drops the lock. A destructor must not throw, so the error ends here.
            lock.journal.Release();
        } catch (const FileError&) {
            // An empty journal left behind holds nothing to undo: the next start removes it.
        }
        ::close(lock.fd);
    }
}

Drives::Config Drives::ConfigFromEnvironment() {
    Config config;
    std::error_code error;
    config.currentDirectory = fs::current_path(error);
    for (char letter = 'A'; letter <= 'H'; ++letter) {
        std::string variable = std::string("KESTREL_DRIVE_") + letter;
        if (const char* directory = std::getenv(variable.c_str()); directory && *directory) {
            config.drives[letter] = directory;
        }
    }
    config.layoutDirectory = FindLayoutDirectory();
    return config;
}

char Drives::DriveLetter(std::string_view name) {
    if (name.size() >= 2 && name[1] == ':') {
        // Clearing bit 0x20 makes a lower-case letter upper case: 'a' (0x61) becomes 'A' (0x41).
        // The range test turns away whatever else results.
        char letter = static_cast<char>(name[0] & ~0x20);
        if (letter >= 'A' && letter <= 'H') return letter;
    }
    return 0;
}

std::string_view Drives::WithoutDrive(std::string_view name) {
    // Any character before the colon is cut off, even one DriveLetter does not accept: Z:LOG is
    // looked for as LOG in the current directory.
    return name.size() >= 2 && name[1] == ':' ? name.substr(2) : name;
}

fs::path Drives::DataDirectory(std::string_view name) const {
    if (auto it = config_.drives.find(DriveLetter(name)); it != config_.drives.end()) {
        return it->second;
    }
    return config_.currentDirectory;
}

fs::path Drives::DataFile(std::string_view name) {
    const fs::path directory = DataDirectory(name);
    // Locking comes before matching, since recovery and the removal of leftovers can change which
    // files the folder holds.
    LockDirectory(directory);
    return MatchFileName(directory, WithoutDrive(name));
}

fs::path Drives::ProgramFile(std::string_view name) const {
    fs::path directory = config_.layoutDirectory;
    if (auto it = config_.drives.find(DriveLetter(name)); it != config_.drives.end()) {
        directory = it->second;
    }
    return MatchFileName(directory, WithoutDrive(name));
}

fs::path Drives::CurrentDirectoryFile(std::string_view name) const {
    return MatchFileName(config_.currentDirectory, name);
}

RollbackJournal& Drives::JournalOf(const fs::path& folder) {
    return LockDirectory(folder).journal;
}

std::vector<Drives::Recovery> Drives::TakeRecoveries() {
    return std::exchange(untold_, {});
}

Drives::Lock& Drives::LockDirectory(const fs::path& directory) {
    std::error_code error;
    // Two spellings of one folder must give one key. A second flock through a new descriptor would
    // conflict with this run's own lock and report the logbook as in use.
    fs::path key = fs::weakly_canonical(directory, error);
    if (error) key = directory;
    if (auto it = locks_.find(key); it != locks_.end()) return it->second;
    int fd = ::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw FileError(key, "cannot open the logbook folder", errno);
    // A lock held elsewhere ends the attempt at once instead of waiting, as the other run may last
    // for hours.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw RunStopped("This logbook (" + key.string() +
                             ") is open in another Kestrel run; nothing was changed.",
                         exit_status::kLogbookInUse);
    }
    Recovery recovery{key, {}};
    std::optional<RollbackJournal> journal;
    try {
        journal.emplace(key, config_.journaled);
        recovery.found = journal->Recover();
    } catch (const FileError&) {
        // Without its recovery the folder is not to be used: the lock goes, and the next use
        // tries again.
        ::close(fd);
        throw;
    }
    RemoveReplacementLeftovers(key);
    // The entry is made only after recovery succeeded, so a folder that failed is never taken for
    // a locked one. From here the map owns the descriptor, and its references stay valid when more
    // folders are added.
    Lock& lock = locks_.emplace(key, Lock{fd, std::move(*journal)}).first->second;
    if (recovery.found.outcome != JournalRecovery::Outcome::kNone) {
        if (notice_) {
            notice_(recovery);
        } else {
            untold_.push_back(std::move(recovery));
        }
    }
    return lock;
}

}  // namespace kestrel
