#pragma once

#include <optional>
#include <string>
#include <vector>

#include "logbook/logbook.hpp"
#include "shared/all_or_nothing.hpp"
#include "shared/context.hpp"

// The logbook's files as kwdesk finds them when it is handed control: the contact file with its
// default record, the key file and the deleted-entry list, checked and repaired.
namespace kestrel {

// Opens the contact file, its key file and its deleted-entry list and mends what it finds: an
// empty key file gets its header and, with contacts, asks for an index rebuild (412), a list
// behind the contact file is replaced with a notice on line 25 (412), an index whose header
// knows none of the contacts asks for the rebuild with a notice (412), a contact file without its
// default record makes a new logbook (MakeNewLogbook), telling the operator of the files of an
// earlier one it set aside. Each rebuild is asked for on disk before the repair
// that would hide its need (AskForRebuild); one that an earlier run asked for and no rebuild has
// completed is asked for again, with a notice (412). Sets the new-logbook flag when there are no
// contacts yet. False when the index must be rebuilt before the contacts can be used.
bool OpenLogbookFiles(Context& ctx, Logbook& logbook);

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
// the way finds no default record and makes the logbook again. Gives what was set aside; draws
// nothing.
std::vector<SetAside> MakeNewLogbook(Context& ctx);

// Today's date into the default record, and "NN" as its QSL marks in a new logbook, written all
// or nothing: nothing when it is on disk, else why not.
std::optional<Undone> DateDefaultRecord(Context& ctx, const Logbook& logbook);

}  // namespace kestrel
