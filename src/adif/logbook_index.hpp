#pragma once

#include "shared/context.hpp"

// The index of the contact file and its deleted-entry list made anew inside the caller's
// operation, with the index rebuild's own routines: the section sort by the index's scheme (empty
// records to a new deleted-entry list, contacts without a key given theirs), the key tree build
// from the sorted list it writes, and the key file's records written into the operation, so that
// the new index reaches the disk with the contacts or not at all.
namespace kestrel {

// For the contact file of the file selector, open as file 1, with the record-count slot at its
// records (at most an index's). The sorted list and the section files are written as a rebuild
// writes them. A file the sort or the tree build refuses raises RunStopped with the reason.
// Gives whether the key file moved to the wide form (its records no longer fit narrow links).
bool RebuildIndexInOperation(Context& ctx);

}  // namespace kestrel
