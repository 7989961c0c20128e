/*
 * Checks the record count, then the sorted list, and only then lays the balanced tree over the old
 * key file's bytes; a refusal returns with a message and an empty key file.
 */
#include "engine/tree_build.hpp"

#include "shared/sort_limit.hpp"
#include "shared/sorted_list.hpp"

namespace kestrel {

KeyTreeBuild BuildKeyTree(RecordNumber recordCount, std::optional<std::string_view> list,
                          std::string keyFile, const LevelObserver& observe) {
    KeyTreeBuild build;
    if (!SortableCount(recordCount, MostIndexedRecords())) {
        build.result = TreeBuildResult::TooManyRecords;
        build.message = TooManyRecordsMessage(recordCount, MostIndexedRecords());
        return build;
    }
    SortedListReading reading = ReadSortedList(list, static_cast<int>(recordCount));
    if (!reading.Sound()) {
        build.result = TreeBuildResult::ListUnusable;
        build.message = reading.fault;
        return build;
    }
    build.format = KeyFileFormFor(recordCount);
    // Unrecognised bytes give no form, which equals no format, so they are cleared as well.
    const std::optional<KeyFileFormat> old = KeyFileFormOf(keyFile, keyFile.size());
    // Records of another form have nothing to keep.
    if (old != build.format) keyFile.clear();
    // Judged from old, because keyFile may have just been emptied; without an old form nothing
    // counts as widened.
    build.widened = build.format.wide && old && !old->wide;
    build.deepestLevel = WriteBalancedTree(reading.records, build.format, keyFile, observe);
    build.keyFile = std::move(keyFile);
    return build;
}

}  // namespace kestrel
