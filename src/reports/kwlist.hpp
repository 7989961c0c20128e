#pragma once

#include "shared/context.hpp"

namespace kestrel {

// The logbook print: prints the contacts in the order of the sorted record list QXALPHA.KEY
// that kwrank9 has written, in pages with headings, as one print job; then back to kwhub.
// The regular layout only: an operator who does not want it is handed to kwlistx.
Transfer KwlistMain(Context& ctx);

}  // namespace kestrel
