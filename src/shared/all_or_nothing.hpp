#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/context.hpp"

// The writes of one command that changes the logbook, made all or nothing: a contact is saved
// with its index entry and its place on the deleted-entry list, or not at all.
namespace kestrel {

// What a command has changed so far, and how to put it back. Before each write the command
// keeps what the write is about to change; when a later step fails, Fail puts everything back,
// latest first, and tells the operator that nothing was done.
class Rollback {
public:
    // notDone completes "The contact is  NOT  ...": "saved", "deleted".
    Rollback(Context& ctx, std::string notDone) : ctx_(ctx), notDone_(std::move(notDone)) {}

    // Contact record r as it is now. When it lies past the end of the file it comes back, if
    // it was written at all, as a deleted record: a copy of the default record.
    void KeepContact(double record);
    // The deleted-entry list's count and top, and the contact file's count and current record.
    void KeepDeletedList();
    // Record r, just unlinked from the index, is linked again under key.
    void LinkAgain(double record, std::string key);

    // Runs an index operation; when it does not end sound, Fail. An index operation that
    // fails, by its status or by a file error, leaves the index to a rebuild.
    bool Index(const std::function<void()>& operation);

    // Puts back what was changed and tells why on lines 23 to 25, waiting for a key. When the
    // index is in doubt, or something could not be put back, the index (and with it the
    // deleted-entry list) is rebuilt when kwdesk ends: action code 412.
    void Fail(std::string_view reason);

private:
    Context& ctx_;
    std::string notDone_;
    std::vector<std::function<bool()>> undo_;
    bool indexInDoubt_ = false;
};

}  // namespace kestrel
