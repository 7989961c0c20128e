/*
 * Keeps one set of counters and two optional hooks for the whole process, in plain variables
 * without a lock.
 */
#include "platform/io_counters.hpp"

namespace kestrel {

namespace {

FileEventHook eventHook = nullptr;
WriteRefusalHook refusalHook = nullptr;

}  // namespace

IoCounters& FileCounters() {
    static IoCounters counters;
    return counters;
}

void NoteFileEvent(FileEvent event, FileEventTarget target) {
    // The hook runs before the count, so an event it answers with an exception is not counted.
    if (eventHook != nullptr) eventHook(event, target);
    IoCounters& counters = FileCounters();
    ++(event == FileEvent::kWrite ? counters.writes : counters.syncs);
}

void SetFileEventHook(FileEventHook hook) {
    eventHook = hook;
}

void SetWriteRefusalHook(WriteRefusalHook hook) {
    refusalHook = hook;
}

int HookedWriteRefusal(const std::filesystem::path& path) {
    return refusalHook != nullptr ? refusalHook(path) : 0;
}

}  // namespace kestrel
