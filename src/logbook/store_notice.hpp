#pragma once

#include "shared/context.hpp"
#include "shared/record_number.hpp"
#include "shared/store_upkeep.hpp"

// What a command of the logbook met in the extension store, told on line 25.
namespace kestrel {

// With the bell, waiting for a key, when the store met anything (MetEntryNote); else nothing.
void TellStoreNote(Context& ctx, const MetEntry& met, RecordNumber record);

}  // namespace kestrel
