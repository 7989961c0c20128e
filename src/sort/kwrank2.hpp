#pragma once

#include "shared/context.hpp"

namespace kestrel {

// The key tree build: turns QXALPHA.KEY into the key file of the key-file selector, a
// height-balanced tree, replacing the key file as a whole. Then, by the action code: 513 ends
// the run, 412 goes back to the logbook, 411 to the menu, any other to kwrank0. A file of too
// many records, or a list that is missing or damaged, is refused with the old key file kept,
// and action code 0 takes kwrank0 back to the menu.
Transfer Kwrank2Main(Context& ctx);

}  // namespace kestrel
