#pragma once

#include <cstdint>
#include <filesystem>

namespace kestrel {

// System calls made on the files of the process, for the benchmarks and the durability tests.
struct IoCounters {
    std::uint64_t reads = 0;
    std::uint64_t writes = 0;  // also truncations and removals: every call that changes a file
    std::uint64_t opens = 0;
    std::uint64_t syncs = 0;
    std::uint64_t unsyncedWrites = 0;  // record writes not yet forced out to stable storage
    std::uint64_t SystemCalls() const { return reads + writes + opens + syncs; }
};

IoCounters& FileCounters();

// A call that changes a file or a folder (written, truncated, removed), forces a file out, or
// forces a folder's entries out.
enum class FileEvent { kWrite, kSync, kFolderSync };

// What an event is on: the file or folder open as fd, or else the folder at path. A sync always
// names what it forces out; a write of bytes names its file where the caller has it open.
struct FileEventTarget {
    int fd = -1;
    const char* path = nullptr;
};

// Counts the event in FileCounters; called just before the system call. The event hook, when
// one is set, sees it first.
void NoteFileEvent(FileEvent event, FileEventTarget target = {});

// For the fault-injection tests only: a routine that sees every write and sync just before it
// is made, set in a child process that it ends at a chosen event, as a crash would end the
// program there, or raising FileError there, as the system would refuse the call; from what
// each sync forces out it can tell what a power cut would leave. Null removes it.
using FileEventHook = void (*)(FileEvent event, FileEventTarget target);
void SetFileEventHook(FileEventHook hook);

// For the tests of read-only logbooks: a routine asked before a file is opened for writing or
// made, and before a folder is asked whether entries can be made in it; an errno it gives
// (EACCES, EROFS) refuses that as a read-only file, folder or file system would, 0 lets it be.
// Null removes it.
using WriteRefusalHook = int (*)(const std::filesystem::path& path);
void SetWriteRefusalHook(WriteRefusalHook hook);
// What the hook says of path: an errno, or 0 (also without a hook).
int HookedWriteRefusal(const std::filesystem::path& path);

}  // namespace kestrel
