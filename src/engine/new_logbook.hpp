#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/all_or_nothing.hpp"
#include "shared/context.hpp"

// The making of a new logbook, as kwdesk makes it on its first start and kwadif on a first
// import.
namespace kestrel {

// The header record of an empty index, written to the key file as record 1 and synced.
void WriteKeyHeader(Context& ctx);

// A file of an earlier logbook that making a new one set aside, and the name it is kept under.
struct SetAside {
    std::string file;
    std::string keptAs;
};

// A new logbook as the first start of kwdesk leaves it, for the contact file of the file selector
// open as file 1 with its key file, holding no default record. What the folder holds of an
// earlier logbook (a contact file cut short, a key file with more than its header, a list that
// tells of records) is first set aside, never overwritten; then the key file and list a new
// contact file gets, and last the contact file, replaced whole, with the default record from the
// start values of the loaded layout, dated today with "NN" as its QSL marks. A start cut short on
// the way finds no default record and makes the logbook again. The block counts one record.
// Gives what was set aside; draws nothing.
std::vector<SetAside> MakeNewLogbook(Context& ctx);

// Today's date into the default record, and "NN" as its QSL marks when newLogbook, written all
// or nothing: nothing when it is on disk, else why not.
std::optional<Undone> DateDefaultRecord(Context& ctx, bool newLogbook);

}  // namespace kestrel
