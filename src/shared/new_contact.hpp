#pragma once

#include "shared/all_or_nothing.hpp"
#include "shared/context.hpp"

// The save of a new contact: a record number, the record and its index entry, all or nothing.
namespace kestrel {

// How the save of a new contact ended.
struct SaveOutcome {
    enum class Status {
        Saved,        // written and linked; the current record of the contact file is its number
        Unindexed,    // written, but the index refused it as damaged and wants a rebuild
        LogbookFull,  // no record number the index can link is left: nothing was written
        NotSaved,     // a step failed; what was written is put back as far as it could be
    };
    Status status = Status::Saved;
    Undone undone;  // NotSaved: why, and whether the index must be rebuilt
};

// Saves the record work string as a new contact under a number from the deleted-entry list, or
// the next one after the last, and links it into the index under its call-district key; a
// damaged index keeps the contact out, and the contact is saved all the same. Works on
// the contact file as file 1 with its list (the file selector 1) and its key file open as the
// key routines have it; draws nothing and waits for nothing, so a tool without an operator can
// call it. A file the system refuses is caught and undone; what is left is in the outcome.
SaveOutcome SaveNewContact(Context& ctx);

}  // namespace kestrel
