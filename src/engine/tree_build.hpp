#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/balanced_tree.hpp"
#include "shared/key_index.hpp"
#include "shared/record_number.hpp"

// The key tree build: turns the sorted record list into the key file of the data file, a
// height-balanced binary search tree (WriteBalancedTree), in the narrow form when the data file's
// records fit its links and in the wide form when they do not.
namespace kestrel {

enum class TreeBuildResult {
    Built,
    TooManyRecords,  // the record count is above MostIndexedRecords(): the list was not read
    ListUnusable,    // the list is missing or damaged (SortedListReading's fault)
};

struct KeyTreeBuild {
    TreeBuildResult result = TreeBuildResult::Built;
    std::string message;                    // for the operator, when nothing was built
    std::string keyFile;                    // the whole new key file, when built
    KeyFileFormat format = kKeyFileFormat;  // the form it is written in
    bool widened = false;                   // the old key file was narrow, the new one is wide
    int deepestLevel = 0;                   // the header is level 0, the root level 1
};

// Builds the tree of the list text (nothing: the list file is missing) for a data file of
// recordCount records into keyFile, the bytes of the old key file, in KeyFileFormFor(recordCount).
// Every listed record gets its key record: left child, right child and parent, and its side ("L"
// or "R"); the header's side byte is left as it was. Key records of records not listed keep their
// bytes when the old key file is of the same form (none are kept of another form or of none),
// and a key file too short for a listed record grows with NULs. An empty list (only the end mark)
// writes no key record.
KeyTreeBuild BuildKeyTree(RecordNumber recordCount, std::optional<std::string_view> list,
                          std::string keyFile, const LevelObserver& observe = {});

}  // namespace kestrel
