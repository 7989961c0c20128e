#pragma once

#include <string_view>

#include "shared/context.hpp"

// A rebuild of the contact file's index that is asked for and not yet done, kept on disk as a
// marker file in the logbook folder: every start of the logbook asks for the rebuild again
// until kwrank2 has replaced the key file, so neither a run that ends first nor a rebuild cut
// short half-way loses the request. Named like the rollback journal, lower case and longer than
// 8.3, so that no program of the original suite takes it for one of its files.
namespace kestrel {

inline constexpr std::string_view kRebuildMarkerName = "kestrel-rebuild";

// What the operator is told of a rebuild that stopped with the marker left in place.
inline constexpr std::string_view kRebuildAskedAgain =
    "the logbook asks for the rebuild again when it next starts";

// Puts the marker in the logbook folder unless it is there, forced out with its folder; a
// folder that cannot be forced out raises its FileError, the marker left in place.
void RequestIndexRebuild(Context& ctx);
// Whether the marker is there.
bool IndexRebuildRequested(Context& ctx);
// Removes the marker, forcing the folder out: the rebuild is done, or cannot be done. A folder
// that cannot be forced out is let be: at worst the next start asks for the rebuild again.
void IndexRebuildDone(Context& ctx);

}  // namespace kestrel
