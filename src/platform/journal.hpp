#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/commit_lock.hpp"

// The rollback journal of a logbook folder. Before an operation changes its files, it writes
// to the journal what it will change, and forces that out: every file's length before and after,
// and for every stretch it writes the old bytes it overwrites and a checksum of the new ones.
// Then it changes and forces out the files, and empties the journal.
//
// A start that finds a journal first checks it against the files it names. Each must hold, piece
// by piece, the old bytes or the new ones (a mix of the two at piece boundaries is what a change
// cut short leaves), and a length from the old to the new. Then the old bytes and lengths are
// put back, so the folder is as it was before the operation; or, when every file holds the whole
// change already, the change is kept, there being nothing to undo. Files holding anything else
// are not those the journal was written for (a logbook copied in after a crash, say): nothing is
// applied, and the journal is set aside under a name that says so. A journal that does not check
// out, by its own length and checksum and what it names, was cut short itself before any file
// was touched, or was never one of this program's: it is removed unapplied. An empty one holds
// nothing to undo.
//
// The journal file, all numbers little-endian:
//   "KESTRELJ", version (4 bytes, 2), number of files (4), length of the whole journal (8);
//   per file: name length (2), name, old length (8), new length (8), number of stretches (4),
//             per stretch: offset (8), length (8), and per piece of it in order: the checksum of
//             its new bytes (8), then its old bytes when it lies inside the old length;
//   checksum (8): 64-bit FNV-1a of everything before it.
// A stretch is cut into pieces at every boundary of the file's records, at every multiple of 512
// bytes (the least a disk writes whole, so that a power cut leaves each piece old or new) and at
// the old length. A change never makes a file shorter; the new length is where its last stretch
// ends, or the old length.
namespace kestrel {

// Lower case and longer than 8.3, so that no program of the original suite takes it for one
// of its files; so is the name of a journal set aside, kJournalName + kSetAsideSuffix (and
// ".2", ".3" ... after it when one is there already).
inline constexpr std::string_view kJournalName = "kestrel-journal";
inline constexpr std::string_view kSetAsideSuffix = ".not-applied";

// A file a journal may cover: its name in the folder (matched without regard to letter case) and
// the length of its records, at whose boundaries its stretches are cut. Its length is bounded by
// mostBytes, or when that is 0 by kMaxJournaledRecords of its records, more than the largest
// logbook holds (a million contacts and the index header).
struct CoveredFile {
    std::string name;
    std::size_t recordLength = 0;
    std::uint64_t mostBytes = 0;
};
using JournalCoverage = std::span<const CoveredFile>;
inline constexpr std::uint64_t kMaxJournaledRecords = std::uint64_t{1} << 20;

// The longest journal a start reads: more than the largest change of the largest logbook.
inline constexpr std::uint64_t kMaxJournalLength = std::uint64_t{1} << 30;

// What an operation is about to change in one file of the folder.
class JournaledFile {
public:
    JournaledFile(std::string name, std::uint64_t oldLength, std::size_t recordLength);

    // The operation writes newBytes at offset over oldBytes, the part of what the file holds
    // there that lies inside the old length. Changes come in the order of their offsets and do
    // not overlap; one that follows on from the last is part of its stretch, and the journal is
    // the same as had the two come as one. Bytes that do not fit raise std::invalid_argument.
    void Change(std::uint64_t offset, std::string_view oldBytes, std::string_view newBytes);

    const std::string& Name() const { return name_; }
    std::uint64_t OldLength() const { return oldLength_; }
    std::uint64_t NewLength() const { return newLength_; }
    std::size_t RecordLength() const { return recordLength_; }

private:
    friend void PutJournal(const std::vector<JournaledFile>& files,
                           const std::function<void(std::string_view part)>& put);

    // A piece the last change of a stretch ended inside: where its checksum lies in the
    // stretch's pieces, the offset where the piece ends, and its checksum so far.
    struct OpenPiece {
        std::size_t at = 0;
        std::uint64_t end = 0;
        std::uint64_t checksum = 0;
    };
    struct Stretch {
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        std::string pieces;  // as the journal holds them
        std::optional<OpenPiece> open;
    };

    std::string name_;
    std::uint64_t oldLength_;
    std::uint64_t newLength_;
    std::size_t recordLength_;
    std::vector<Stretch> stretches_;
};

// How a start found the journal.
struct JournalRecovery {
    enum class Outcome {
        kNone,          // there was none
        kUndone,        // an operation cut short was undone
        kKept,          // the operation had changed every file whole: it is kept
        kDiscarded,     // it did not check out and was removed unapplied
        kSetAside,      // the files are not those it was written for: set aside unapplied
        kOtherVersion,  // of a version this program cannot check: set aside unapplied
    };
    Outcome outcome = Outcome::kNone;
    std::string why;         // for a journal not applied, what was wrong ("it is cut short")
    std::string setAsideAs;  // the name a journal set aside has now
};

// The journal of files, as bytes. A name that is not a plain file name of the folder or a file
// named twice raises std::invalid_argument.
std::string EncodeJournal(const std::vector<JournaledFile>& files);
// The same bytes handed to put in order, a part at a time, the stretches' pieces from where the
// files hold them, so that a large journal need not be held whole a second time; a name refused
// raises before any part is put.
void PutJournal(const std::vector<JournaledFile>& files,
                const std::function<void(std::string_view part)>& put);
// The checksum that ends a journal, over the bytes before it; also that of a piece.
std::uint64_t JournalChecksum(std::string_view bytes);

// The journal of one folder, with the folder held open for forcing it out. The data layer
// calls it in this order:
//   at start, under the folder's lock and before anything reads the files: Recover();
//   for each operation, with its changes gathered (and signals held):
//     Write(files), then write the files and force them out, then Clear();
//     a failure after Write, while the files are written: Recover() at once;
//   when the lock goes: Release().
// The journal file an object has made and emptied is kept for its next operation, which then
// costs one sync to write it rather than two (the file and its folder), and removed, empty, by
// Release.
class RollbackJournal {
public:
    // Opens folder, whose journal covers the files of covered (a list that outlives the
    // object); raises FileError when it cannot.
    RollbackJournal(std::filesystem::path folder, JournalCoverage covered);
    ~RollbackJournal();
    RollbackJournal(RollbackJournal&& other) noexcept;
    RollbackJournal& operator=(RollbackJournal&& other) noexcept;
    RollbackJournal(const RollbackJournal&) = delete;
    RollbackJournal& operator=(const RollbackJournal&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path Path() const { return folder_ / kJournalName; }

    // Writes the journal of files and forces it out, and the folder when the journal file is
    // new; only then may the operation change the files. A journal already there that this
    // object has not emptied (one not yet recovered, or the last operation's not yet cleared)
    // is left alone and the write refused. A file the journal does not cover, or with records of
    // another length, is a logic error (std::invalid_argument); one that would grow past its
    // bound, and failures of the system, raise FileError: the operation must then change nothing.
    void Write(const std::vector<JournaledFile>& files);

    // Empties the journal once the operation's files are forced out: the operation is complete.
    // The emptying is not forced out, the files holding the whole change already. The empty
    // file is kept for the next Write.
    void Clear();

    // Removes the journal and forces the folder out.
    void Remove();

    // Removes the journal file this object has emptied and kept, if any, without forcing the
    // folder out; one that still holds an operation is left for the next start to recover.
    void Release();

    // Recovers the journal found in the folder, as the comment at the top tells; the files it
    // names are opened without following links, and one that is not a plain file is not
    // applied to. The journal of an operation this object wrote and has not cleared is its own:
    // it is undone without those checks. Every file restored or kept is forced out before the
    // journal goes, and the folder after it. Cut short in turn, it can simply be run again. A
    // failure of the file system raises FileError and leaves the journal in place. A RecordFile
    // open on a restored file still holds its length from before: reopen it.
    JournalRecovery Recover();

private:
    void Sync();
    std::string SetAside();
    void CloseJournal() noexcept;
    void Close() noexcept;

    std::filesystem::path folder_;
    JournalCoverage covered_;
    int fd_ = -1;
    std::optional<CommitLock> commitLock_;  // held from Write to Clear or to the recovery
    int journal_ = -1;                      // the journal file this object made, kept open
    bool holding_ = false;                  // it holds an operation not yet cleared
};

}  // namespace kestrel
