#pragma once

#include "shared/context.hpp"

namespace kestrel {

// Owner and label set-up: the set-up form (layout 2) walked and saved on request, always when
// started from the menu (action code 500) and otherwise only while no set-up record exists;
// then the shared copy of the set-up record and its colours, and back to kwhub (500) or kwdesk.
Transfer KwownerMain(Context& ctx);

}  // namespace kestrel
