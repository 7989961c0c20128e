#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/context.hpp"

// The writes of one command that changes the logbook, made all or nothing: a contact is saved
// with its index entry and its place on the deleted-entry list, or not at all.
namespace kestrel {

// What a command that was undone left behind.
struct Undone {
    std::string reason;         // why it was not done, as the system or the index told it
    bool complete = true;       // everything it had changed was put back
    bool indexInDoubt = false;  // an index operation failed part way
    // The index (and with it the deleted-entry list) must be rebuilt before it can be trusted.
    bool RebuildIndex() const { return indexInDoubt || !complete; }
};

// What a command has changed so far, and how to put it back. Before each write the command
// keeps what the write is about to change; when a later step fails, Fail puts everything back,
// latest first, and tells what it left. The contact file is file 1, its list that of the file
// selector, its index the open key file.
class Rollback {
public:
    explicit Rollback(Context& ctx) : ctx_(ctx) {}

    // The length of the file open as fileNumber: put back, the file is cut to it, so nothing a
    // write added past it stays, not even part of a record.
    void KeepLength(int fileNumber);
    // Contact record r as it is now, and the contact file's length: a record past the end goes
    // again when the file is cut back.
    void KeepContact(double record);
    // The deleted-entry list's count, top and length, and the contact file's count and current
    // record.
    void KeepDeletedList();
    // Record r, just unlinked from the index, is linked again under key.
    void LinkAgain(double record, std::string key);

    // What a command does when the index refuses an operation as damaged. The index then
    // wrote nothing, so the command's other writes can stand; the index wants a rebuild.
    enum class OnDamage { Undo, Keep };

    // Runs an index operation, the key file's length kept first; when it does not end sound,
    // by its status or by a file error, Fails and gives what that left, the index in doubt. With
    // OnDamage::Keep a refusal as damaged is no failure: nothing is undone, and the index routines'
    // status tells.
    std::optional<Undone> Index(const std::function<void()>& operation,
                                OnDamage onDamage = OnDamage::Undo);

    // Puts back what was changed, latest first; a step that fails to put its part back leaves
    // the undo incomplete. Nothing is drawn.
    Undone Fail(std::string_view reason);

private:
    Context& ctx_;
    std::vector<std::function<bool()>> undo_;
    bool indexInDoubt_ = false;
};

}  // namespace kestrel
