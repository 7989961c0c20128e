#pragma once

#include <optional>

#include "platform/file_error.hpp"

namespace kestrel {

struct Context;

// Whether this run may change the logbook of the data path, asked without changing anything:
// nothing when it may; else a FileError that says the logbook is read-only, naming the first of
// its folder (where the journal of a change is made), contact file, key file, deleted-entry list
// and set-up file that the system will not let it write (a read-only file or folder, a read-only
// file system). A logbook with any of them read-only is changed in none of them.
std::optional<FileError> ReadOnlyRefusal(Context& ctx);

}  // namespace kestrel
