#pragma once

#include "shared/context.hpp"

namespace kestrel {

// The sort-file entry behind the menu's "SF": walks the data files by file number and asks on
// line 25, for each one that holds records to sort, whether its index is to be rebuilt. Yes
// hands control to kwrank5 (kwrank4 for sort modes other than 3), whose rebuild ends back here
// for the next file; No goes on with the next file; Esc, or the last file done, returns to the
// menu with action code 0.
Transfer Kwrank0Main(Context& ctx);

}  // namespace kestrel
