#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/section_sort.hpp"

// The index sort's scheme: the key of the file's index, empty records to the deleted-entry
// list, and contacts whose key is missing given one.
namespace kestrel {

// Puts the call-district key into a contact record (BuildCallKey with the mode letter).
using KeyRepair = std::function<void(std::string& record)>;

// For the contact file (1): the call-district key; a record with a blank Station Worked is
// empty; a record with a call but a blank key is mended by repairKey and sorted by its new key.
// A record with a call is never taken for empty, whatever repairKey makes of its key, so that
// no later add can write over it. For the county file (4): its key; a blank key is empty.
// Nothing for other files.
std::optional<SortScheme> IndexSortScheme(int fileSelector, KeyRepair repairKey);

}  // namespace kestrel
