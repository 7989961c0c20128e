#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/io_counters.hpp"

// Ends an operation at its k-th write or sync of a file, as a crash or a cut in the power would
// end it there, so that a test can check what the next start finds. The operation runs in a
// child process; the test process inspects the files afterwards.
namespace kestrel::testing {

// What the child process tells a watch of its run, in the child.
class FaultWatch {
public:
    virtual ~FaultWatch() = default;
    // Before the operation starts.
    virtual void Start() = 0;
    // Each write and sync before the one the child ends at, just before it is made.
    virtual void See(FileEvent event, FileEventTarget target) = 0;
    // Just before the child ends.
    virtual void End() = 0;
};

// Runs operation in a child process that ends just before its k-th write or sync (counted from
// 1, as FileCounters counts them), with watch, if any, told of the run. True when it ended
// there; false when the operation completed with fewer events. An operation that throws, or a
// child that ends in any other way, fails the test. The child's checks do not reach the test:
// check the files in this process.
bool RunUntilFault(std::uint64_t k, const std::function<void()>& operation,
                   FaultWatch* watch = nullptr);

// Runs prepare, then operation ended at its first event, and check(1); then prepare, operation
// ended at its second event, check(2); and so on until operation completes. Gives the number
// of events of the complete operation (prepare has run once more before it).
std::uint64_t FaultAtEveryEvent(const std::function<void()>& prepare,
                                const std::function<void()>& operation,
                                const std::function<void(std::uint64_t k)>& check,
                                FaultWatch* watch = nullptr);

// While it lives, every forcing out of a folder's entries fails as on a failing disk (EIO):
// files are still written, renamed and removed, but a power cut could yet undo that.
class FolderSyncFailure {
public:
    FolderSyncFailure();
    ~FolderSyncFailure();
    FolderSyncFailure(const FolderSyncFailure&) = delete;
    FolderSyncFailure& operator=(const FolderSyncFailure&) = delete;
};

// While it lives, every write of bytes to a file of the name (in any folder) fails as on a full
// disk (ENOSPC); other files are written as ever.
class WriteFailure {
public:
    explicit WriteFailure(std::string fileName);
    ~WriteFailure();
    WriteFailure(const WriteFailure&) = delete;
    WriteFailure& operator=(const WriteFailure&) = delete;
};

}  // namespace kestrel::testing
