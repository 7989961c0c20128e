#pragma once

#include "logbook/logbook.hpp"
#include "shared/context.hpp"

// The commands of the logbook screen that change the contact file. Each keeps the contact
// file, the key index and the deleted-entry list consistent: a contact is saved with its index
// entry and its list entry, or not at all. Each ends with the display step.
namespace kestrel {

// A: a new contact, starting from the default record's values. True when it was saved (the
// current record is then the new contact); Esc, a refusal or a failed write leave every file
// as it was.
bool AddContact(Context& ctx, Logbook& logbook);
// C, E: the shown contact edited and saved; its index entry moves when its key changed. The
// default record is edited without its Station Worked; a deleted record is left alone.
void ChangeContact(Context& ctx, Logbook& logbook);
// D: after Y, the shown contact leaves the index, its number goes on the deleted-entry list
// and the record becomes a copy of the default record. The default record and deleted records
// are left alone.
void DeleteContact(Context& ctx);

}  // namespace kestrel
