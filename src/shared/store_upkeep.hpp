#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/context.hpp"
#include "shared/field_store.hpp"
#include "shared/record_number.hpp"

// The extension store kept true by a command that changes or deletes a contact: a change keeps
// the contact's fields (whatever of it changed, the call and the date too), a delete removes
// them, each in the command's own operation. An entry tied to bytes the contact no longer holds
// (changed or deleted by a program that does not know the store) is dropped when met.
namespace kestrel {

// The store's entry of a contact as met before the command.
struct MetEntry {
    std::optional<std::vector<StoredField>> fields;  // of the contact as it stands
    bool dropped = false;                            // tied to bytes it does not hold
    std::optional<std::string> damage;               // the store was damaged ...
    std::string setAsideAs;                          // ... and is kept under this name
};

// Before the command's operation: the entry of record, whose bytes are contact now. A damaged
// store is set aside (the contacts are untouched). A failure of the files raises FileError.
MetEntry MeetStoreEntry(Context& ctx, RecordNumber record, std::string_view contact);

// Inside the command's operation: the entry re-tied to the bytes the record will hold (after),
// with its fields when keep, else none; a dropped one is written as none. Nothing when the
// store has no entry of the record.
void KeepStoreEntry(Context& ctx, RecordNumber record, const MetEntry& met, std::string_view after,
                    bool keep);

// A line of at most 80 characters for the operator on what was met; empty when nothing was.
std::string MetEntryNote(const MetEntry& met, RecordNumber record);

// What the tidying of the store after an index rebuild did.
struct StoreTidying {
    std::size_t dropped = 0;  // entries of contacts changed or deleted without the store
    bool rewritten = false;
    std::optional<std::string> damage;  // a damaged store, set aside as setAsideAs
    std::string setAsideAs;
    std::string notice;  // a rewritten store a power cut may yet take back
};

// Not inside an operation, with no run but this one on the logbook: the store of the logbook
// (the contact file opened when it is not) made sound for its contacts. Entries of records
// changed or deleted without the store and entries a later one replaced are left out, the file
// written anew whole (or removed, when no entry is left) when any entry is dropped or when that
// frees half of it or more; a damaged store is set aside. A failure of the files raises
// FileError and leaves the store as it was.
StoreTidying TidyFieldStore(Context& ctx);

// For the operator: what the tidying met; empty when the store was sound or only compacted.
std::string TidyingNote(const StoreTidying& tidying);

}  // namespace kestrel
