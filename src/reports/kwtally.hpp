#pragma once

#include "shared/context.hpp"

namespace kestrel {

// The QSL totals: counts the contacts by state and by country with their QSL cards sent and
// received, shows them page by page and ends with the overall totals; then back to kwhub when
// started from the menu, else to kwdesk.
Transfer KwtallyMain(Context& ctx);

}  // namespace kestrel
