#pragma once

#include "shared/context.hpp"

namespace kestrel {

// The logbook kwdesk: the contact screen with its one-letter commands. Started on its own it
// starts kwstart afresh; it ends by handing control to kwhub, or first to kwtally (QSL
// totals), kwstart (help) or kwrank5 (index rebuild), and takes back its record and its
// new-logbook flag when control returns.
Transfer KwdeskMain(Context& ctx);

}  // namespace kestrel
