#pragma once

#include <string>
#include <vector>

#include "shared/field_store.hpp"

// What a reading of the extension store met, told in words a program shows the operator.
namespace kestrel {

// A line each for the entries dropped (their contact was changed or deleted by a program that
// does not know the store) and for a damaged store set aside; none when all was sound. Entries
// are named by their entry number, record 1 being entry 0, as the logbook numbers them.
std::vector<std::string> FieldStoreNotes(const FieldStoreLoad& load);

}  // namespace kestrel
