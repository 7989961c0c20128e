#pragma once

#include <string>
#include <string_view>

#include "shared/shared_state.hpp"

// The set-up record, record 1 of the set-up file: its start values, its reading into the shared
// copy, and the screen colours it gives.
namespace kestrel {

struct Context;

// A set-up record of start values: label height 8, width 33, first label line labelFirstLine
// (1 where kwdesk or the set-up form builds the record, 2 where a set-up program does at its
// start), margin 5, the colours 0, 7, 7, 0 and border 0; every other position blank.
std::string SetupStartRecord(int labelFirstLine = 1);

// Opens the set-up file as file 2 and, when it holds a whole record 1, reads it into the shared
// copy and gives true; false for a file without one, the shared copy unchanged. The file stays
// open. Nothing is written.
bool ReadSetupRecord(Context& ctx);

// The five colours of the block from a set-up record; when a pair would hide its text (the
// foreground equal to its background), the fixed colours 0, 7, 7, 0 and border 0 instead.
void TakeColours(SharedState& state, std::string_view setup);

}  // namespace kestrel
