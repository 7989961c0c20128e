#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "shared/context.hpp"

namespace kestrel {

// Fills the block with the start values of a run: key strings and labels, colours, the
// layout base name, the record work string.
void SetStartValues(SharedState& state);

// The data path and program path that the first item of the path file names: its first and
// second characters, each a drive letter A to H in either case, else an empty path.
std::pair<std::string, std::string> PathsFromItem(std::string_view item);

// Reads "DATAPROG" in the current directory into the data and program paths; a missing,
// empty or unreadable file leaves both empty.
void ReadPathFile(Context& ctx);

}  // namespace kestrel
