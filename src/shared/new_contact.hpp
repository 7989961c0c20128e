#pragma once

#include "shared/context.hpp"

// A new contact put into the logbook: a record number, the record and its index entry.
namespace kestrel {

// What became of a new contact.
enum class SaveOutcome {
    Saved,         // written and linked; the current record of the contact file is its number
    SavedWidened,  // so, its record past what narrow links hold: the key file is now wide
    Unindexed,     // written, but the index refused it as damaged and wants a rebuild
    LogbookFull,   // no record number the index can link is left: the contact is not written
};

// Writes the record work string as a new contact under a number from the deleted-entry list,
// or the next one after the last, and links it into the index under its call-district key; a
// damaged index keeps the contact out, and the contact is written all the same. Called inside
// an operation (AllOrNothing) that the caller commits, so the contact reaches the disk with its
// list entry and index entry or not at all; an import makes one operation of all its contacts.
// Works on the contact file as file 1 with its list (the file selector 1) and its key file as
// the key routines have it; draws nothing and waits for nothing. A failure of the files raises
// FileError, and the caller's operation then writes nothing.
SaveOutcome AddNewContact(Context& ctx);

}  // namespace kestrel
