#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shared/record_number.hpp"

// The key tree build: turns the sorted record list into the key file of the data file, a
// height-balanced binary search tree. Table entry 1 of the list, record 1, becomes the header;
// the lower middle of every range of entries is the node over its two halves.
namespace kestrel {

enum class TreeBuildResult {
    Built,
    TooManyRecords,  // the record count is above MostSortedRecords(): the list was not read
    ListUnusable,    // the list is missing or damaged (SortedListReading's fault)
};

struct KeyTreeBuild {
    TreeBuildResult result = TreeBuildResult::Built;
    std::string message;   // for the operator, when nothing was built
    std::string keyFile;   // the whole new key file, when built
    int deepestLevel = 0;  // the header is level 0, the root level 1
};

// Told of the level the walk stands on at every step.
using LevelObserver = std::function<void(int level)>;

// Builds the tree of the list text (nothing: the list file is missing) for a data file of
// recordCount records into keyFile, the bytes of the old key file. Every listed record gets its
// key record: left child, right child and parent as 4-character links, and its side ("L" or
// "R"); the header's side byte is left as it was. Key records of records not listed keep their
// bytes, and a key file too short for a listed record grows with NULs. An empty list (only the
// end mark) writes no key record.
KeyTreeBuild BuildKeyTree(RecordNumber recordCount, std::optional<std::string_view> list,
                          std::string keyFile, const LevelObserver& observe = {});

}  // namespace kestrel
