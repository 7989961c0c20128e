#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "shared/context.hpp"

// The writes of one change to the logbook's record files (a command of the logbook, the repairs
// of an index rebuild, an import), made all or nothing: a contact is saved with its index entry
// and its place on the deleted-entry list, or not at all, even when the program is killed or
// the machine stops half-way through.
namespace kestrel {

// Why a change was not made; nothing of it was written.
struct Undone {
    std::string reason;         // as the system or the index told it
    bool rebuildIndex = false;  // the index refused it as damaged and wants a rebuild
};

// An all-or-nothing operation on the record files of a program. While it lives, WriteRecord
// holds each record in memory, where reads and file lengths see it, instead of writing it; so a
// refusal or a failure on the way needs nothing put back. Commit writes them all, with SIGTERM,
// SIGHUP, SIGINT and SIGQUIT held until it is done: what it changes goes to the rollback journal
// of the folder, forced out (the old bytes of every held record that differs from the disk and
// lies inside its file's old length, a checksum of every record it writes, and the old and new
// length of every file it changes); then the records are written and each changed file forced
// out; then the journal is emptied. A start that finds the journal still holding them, and the
// files holding that change or part of it, puts the old bytes back. Records past a file's old
// length need no old bytes, since restoring the old length removes them: an operation that
// appends thousands of records journals their checksums and the few records it overwrites.
//
// Destroyed without a Commit (a refusal, an exception), it writes nothing, and the record-count
// and current-record slots of the block are as they were at its start. One operation at a time;
// files are not removed inside one.
class AllOrNothing {
public:
    explicit AllOrNothing(Context& ctx);
    ~AllOrNothing();
    AllOrNothing(const AllOrNothing&) = delete;
    AllOrNothing& operator=(const AllOrNothing&) = delete;

    // Writes what the operation holds and ends it. A failure raises FileError once every file is
    // as it was before (and open afresh) and the slots are as at the start. A failure whose
    // writes cannot be put back at once stops the run (RunStopped): the journal left in the
    // folder puts them back at the next start.
    void Commit();

private:
    void RestoreSlots();

    Context& ctx_;
    std::array<double, kFileSlots> counts_;
    std::array<double, kFileSlots> currents_;
    KeyFileFormat keyFileForm_;
    bool running_ = true;
};

// Runs change as one operation and commits it unless it refuses: change gives why (the
// operation is then dropped), or nothing. Nothing when the change is on disk; otherwise why not,
// nothing of it written, be it a refusal or a failure of the files (FileError) caught on the way.
std::optional<Undone> RunAllOrNothing(Context& ctx,
                                      const std::function<std::optional<Undone>()>& change);

// What an index operation's status refuses: a record no links can hold, or a damaged index,
// which wants a rebuild; nothing when the operation went through.
std::optional<Undone> IndexRefusal(IndexStatus status);

}  // namespace kestrel
