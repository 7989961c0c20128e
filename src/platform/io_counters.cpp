#include "platform/io_counters.hpp"

namespace kestrel {

namespace {

FileEventHook eventHook = nullptr;

}  // namespace

IoCounters& FileCounters() {
    static IoCounters counters;
    return counters;
}

void NoteFileEvent(FileEvent event, FileEventTarget target) {
    if (eventHook != nullptr) eventHook(event, target);
    IoCounters& counters = FileCounters();
    ++(event == FileEvent::kWrite ? counters.writes : counters.syncs);
}

void SetFileEventHook(FileEventHook hook) {
    eventHook = hook;
}

}  // namespace kestrel
