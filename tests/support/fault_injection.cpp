/*
 * Forks a child for each run and counts its file events down in a hook, which ends the child when
 * the chosen one comes; the exit status tells the parent whether that happened. FolderSyncFailure
 * and WriteFailure use the same hook in the calling process, but throw a FileError from it.
 */
#include "support/fault_injection.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"

namespace kestrel::testing {

namespace {

constexpr int kFaulted = 86;
constexpr int kThrew = 87;
constexpr std::uint64_t kMostEvents = 100000;

// Set in the child after the fork, so the test process keeps its own values unchanged.
std::uint64_t eventsLeft = 0;
FaultWatch* childWatch = nullptr;

void EndAtChosenEvent(FileEvent event, FileEventTarget target) {
    // The hook runs before the event is made: with k = 3 two events go through and the third is
    // not made. k must be at least 1, as 0 would wrap round.
    if (--eventsLeft == 0) {
        if (childWatch != nullptr) childWatch->End();
        ::_exit(kFaulted);
    }
    if (childWatch != nullptr) childWatch->See(event, target);
}

std::string refusedName;

void RefuseWritesToTheName(FileEvent event, FileEventTarget target) {
    if (event != FileEvent::kWrite || target.fd < 0) return;
    std::error_code error;
    // The hook is given a descriptor, not a name; its link under /proc gives the path of the open
    // file.
    const std::filesystem::path path =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(target.fd), error);
    if (!error && path.filename() == refusedName) throw FileError(path, "cannot write", ENOSPC);
}

void RefuseFolderSyncs(FileEvent event, FileEventTarget) {
    if (event == FileEvent::kFolderSync) throw FileError("folder", "cannot save the folder", EIO);
}

}  // namespace

bool RunUntilFault(std::uint64_t k, const std::function<void()>& operation, FaultWatch* watch) {
    // Output still buffered here would be copied into the child and could be written twice.
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot start a child process";
        return false;
    }
    if (child == 0) {
        eventsLeft = k;
        childWatch = watch;
        try {
            // Start comes before the hook is set, so file events of its own are not counted.
            if (watch != nullptr) watch->Start();
            SetFileEventHook(EndAtChosenEvent);
            operation();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "the operation threw: %s\n", error.what());
            ::_exit(kThrew);
        }
        ::_exit(0);
    }
    int status = 0;
    pid_t ended = 0;
    do {
        ended = ::waitpid(child, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended < 0) {
        ADD_FAILURE() << "lost the child process";
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kFaulted) return true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return false;
    ADD_FAILURE() << "the operation ended otherwise at event " << k << " (status " << status << ")";
    return false;
}

std::uint64_t FaultAtEveryEvent(const std::function<void()>& prepare,
                                const std::function<void()>& operation,
                                const std::function<void(std::uint64_t k)>& check,
                                FaultWatch* watch) {
    for (std::uint64_t k = 1; k <= kMostEvents; ++k) {
        prepare();
        // With three events, k = 4 is the first run to complete, and 3 is returned. A run that
        // failed the test also gives false and ends the loop.
        if (!RunUntilFault(k, operation, watch)) return k - 1;
        check(k);
    }
    ADD_FAILURE() << "the operation did not complete within " << kMostEvents << " events";
    return kMostEvents;
}

FolderSyncFailure::FolderSyncFailure() {
    SetFileEventHook(RefuseFolderSyncs);
}

FolderSyncFailure::~FolderSyncFailure() {
    SetFileEventHook(nullptr);
}

WriteFailure::WriteFailure(std::string fileName) {
    // The name is set before the hook that compares with it. It is one variable for the process,
    // so a second WriteFailure would replace it.
    refusedName = std::move(fileName);
    SetFileEventHook(RefuseWritesToTheName);
}

WriteFailure::~WriteFailure() {
    SetFileEventHook(nullptr);
}

}  // namespace kestrel::testing
