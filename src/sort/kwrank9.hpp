#pragma once

#include "shared/context.hpp"

namespace kestrel {

// The date-order selection behind the menu's "PL": asks whether every contact is to be printed
// or those from a date on, puts them into order of date and time in QXALPHA.KEY and hands
// control to kwlist with "ALL" or the date in the hand-off text. Esc at either question, an
// empty contact file or Esc pressed during the sort return to the menu.
Transfer Kwrank9Main(Context& ctx);

}  // namespace kestrel
