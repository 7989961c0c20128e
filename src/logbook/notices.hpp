#pragma once

#include <functional>
#include <string_view>

#include "shared/all_or_nothing.hpp"
#include "shared/context.hpp"

// The notices of the logbook screen that tell the operator what became of a command.
namespace kestrel {

// With the bell, waiting for a key: why, on line 23 (and the lines above when it is long);
// what follows, on line 24; and on line 25 what became of the command as outcome draws it,
// then ", press ENTER". Its lines are cleared again once the operator has answered.
void TellOperator(Context& ctx, std::string_view why, std::string_view then,
                  const std::function<void()>& outcome);

// The index is to be rebuilt before it can be trusted: the request is put on disk, so that
// every start asks for it until a rebuild is done, and kwdesk hands control to the rebuild when
// it ends (action code 412).
void AskForRebuild(Context& ctx);

// The index was found damaged: AskForRebuild, and the operator is told so, with what became of
// the command on line 25.
void TellIndexDamaged(Context& ctx, std::string_view outcome);

// After an index walk or search that ended with status: when it found the index damaged,
// TellIndexDamaged with outcome; true when it did.
bool TellIfIndexDamaged(Context& ctx, IndexStatus status, std::string_view outcome);

// Tells that a command was not done and why, waiting for a key; an index that refused it as
// damaged is rebuilt when kwdesk ends (AskForRebuild). Line 25 says subject, " NOT " and
// notDone: "The contact is  NOT  saved".
void TellNotDone(Context& ctx, const Undone& undone, std::string_view subject,
                 std::string_view notDone);

}  // namespace kestrel
