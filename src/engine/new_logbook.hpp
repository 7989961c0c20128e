#pragma once

#include "shared/context.hpp"

// The making of a new logbook, as kwdesk makes it on its first start and kwadif on a first
// import.
namespace kestrel {

// The header record of an empty index, written to the key file as record 1 and synced.
void WriteKeyHeader(Context& ctx);

// A new contact file, open as file 1 with its key file: a key file and list that know of nothing
// else, whatever files an earlier logbook left beside it, then the default record from the start
// values of the loaded layout. The block counts one record.
void StartNewContactFile(Context& ctx);

// Today's date into the default record, and "NN" as its QSL marks when newLogbook, written all
// or nothing.
void DateDefaultRecord(Context& ctx, bool newLogbook);

// A new logbook as the first start of kwdesk leaves it, for the contact file of the file selector
// open as file 1 with its key file, holding no default record: the contact file, key file and
// list StartNewContactFile makes, the default record dated today with "NN" as its QSL marks.
// Draws nothing.
void MakeNewLogbook(Context& ctx);

}  // namespace kestrel
