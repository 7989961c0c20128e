#pragma once

#include "shared/context.hpp"

namespace kestrel {

// The index sort: puts the records of the contact file (action codes 411 and 412) or the county
// file (513; any other code: the file handed over) into key order in QXALPHA.KEY, rebuilding
// the file's deleted-entry list and giving contacts without a key theirs, and hands control to
// kwrank2 to build the key file. An empty file goes back to the menu; a file of more records
// than an index holds is refused before anything is written, and the menu comes back.
Transfer Kwrank5Main(Context& ctx);

}  // namespace kestrel
