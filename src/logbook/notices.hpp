#pragma once

#include <functional>
#include <string_view>

#include "shared/context.hpp"

// The notices of the logbook screen that tell the operator what became of a command.
namespace kestrel {

// With the bell, waiting for a key: why, on line 23 (and the lines above when it is long);
// what follows, on line 24; and on line 25 what became of the command as outcome draws it,
// then ", press ENTER". Its lines are cleared again once the operator has answered.
void TellOperator(Context& ctx, std::string_view why, std::string_view then,
                  const std::function<void()>& outcome);

// The index was found damaged: it is rebuilt when kwdesk ends (action code 412), and the
// operator is told so, with what became of the command on line 25.
void TellIndexDamaged(Context& ctx, std::string_view outcome);

// After an index walk or search: when the index routines found the index damaged,
// TellIndexDamaged with outcome; true when they did.
bool TellIfIndexDamaged(Context& ctx, std::string_view outcome);

}  // namespace kestrel
