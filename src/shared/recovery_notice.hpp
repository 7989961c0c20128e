#pragma once

#include <string>

#include "platform/journal.hpp"
#include "shared/context.hpp"

// What the operator is told when the start of a logbook found the rollback journal of a change
// that did not complete.
namespace kestrel {

struct RecoveryNotice {
    std::string outcome;  // for line 25
    std::string detail;   // for the line above it
};

// For a journal whose change was undone or kept, one that did not check out and was removed, and
// one set aside unapplied.
RecoveryNotice NoticeOf(const JournalRecovery& found);
// The notice as one text, for a tool without a screen.
std::string RecoveryText(const JournalRecovery& found);
// With the bell, waiting for a key: the outcome on line 25, the detail on line 24 (and the lines
// above when it is long). Its lines are cleared again once the operator has answered.
void TellRecovery(Context& ctx, const JournalRecovery& found);

}  // namespace kestrel
