#pragma once

#include "logbook/logbook.hpp"
#include "shared/context.hpp"

// The logbook's files as kwdesk finds them when it is handed control: the contact file with its
// default record, the key file and the deleted-entry list, checked and repaired.
namespace kestrel {

// Opens the contact file, its key file and its deleted-entry list and mends what it finds: an
// empty key file gets its header and, with contacts, asks for an index rebuild (412), a list
// behind the contact file is replaced with a notice on line 25 (412), an index whose header
// knows none of the contacts or holds a link outside the files asks for the rebuild with a notice
// (412), a contact file without its default record makes a new logbook (MakeNewLogbook), telling
// the operator of the files of an earlier one it set aside. Each rebuild is asked for on disk
// before the repair that would hide its need (AskForRebuild); one that an earlier run asked for and
// no rebuild has completed is asked for again, with a notice (412). Sets the new-logbook flag when
// there are no contacts yet. False when the index must be rebuilt before the contacts can be used.
bool OpenLogbookFiles(Context& ctx, Logbook& logbook);

}  // namespace kestrel
