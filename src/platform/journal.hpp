#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The rollback journal of a logbook folder. Before an operation changes its files, it writes
// the old bytes and old lengths of everything it will change to the journal and forces that
// out; then it changes and forces out the files, and empties the journal. A start that finds
// a journal puts the old bytes and lengths back, so the folder is as it was before the
// operation that was cut short. A journal that does not check out, by its own length and
// checksum, was cut short itself before any file was touched, and is removed unapplied; an
// empty one holds nothing to undo.
//
// The journal file, all numbers little-endian:
//   "KESTRELJ", version (4 bytes, 1), number of files (4), length of the whole journal (8);
//   per file: name length (2), name, old length (8), number of runs (4),
//             per run: offset (8), length (4), the old bytes;
//   checksum (8): 64-bit FNV-1a of everything before it.
namespace kestrel {

// Lower case and longer than 8.3, so that no program of the original suite takes it for one
// of its files.
inline constexpr std::string_view kJournalName = "kestrel-journal";

// The longest file a journal restores, the most the logbook's original file system holds; and
// the most files one journal covers.
inline constexpr std::uint64_t kMaxJournaledLength = (std::uint64_t{1} << 31) - 1;
inline constexpr std::size_t kMaxJournaledFiles = 64;

// Old bytes of a file from offset on.
struct JournalRun {
    std::uint64_t offset = 0;
    std::string bytes;
};

// What an operation is about to change in one file of the folder: its length before the
// operation, and the old bytes of every stretch it overwrites inside that length. What it
// writes past the old length needs no old bytes: restoring the old length removes it.
struct JournaledFile {
    std::string name;  // the file's name in the folder, as it is on disk
    std::uint64_t oldLength = 0;
    std::vector<JournalRun> runs;

    // Keeps old bytes at offset, as part of the last run when they follow on from it.
    void Keep(std::uint64_t offset, std::string_view oldBytes);
};

// How a start found the journal.
struct JournalRecovery {
    enum class Outcome {
        kNone,       // there was none
        kUndone,     // an operation cut short was undone
        kDiscarded,  // it did not check out and was removed unapplied
    };
    Outcome outcome = Outcome::kNone;
    std::string why;  // for a discarded journal, what was wrong with it ("it is cut short")
};

// The journal of files, as bytes. A name that is not a plain file name of the folder, a file
// named twice, a length over kMaxJournaledLength or a run outside the old length raises
// std::invalid_argument.
std::string EncodeJournal(const std::vector<JournaledFile>& files);
// The checksum that ends a journal, over the bytes before it.
std::uint64_t JournalChecksum(std::string_view bytes);

// The journal of one folder, with the folder held open for forcing it out. The data layer
// calls it in this order:
//   at start, under the folder's lock and before anything reads the files: Recover();
//   for each operation, with its old bytes and lengths gathered (and signals held):
//     Write(files), then write the files and force them out, then Clear();
//     a failure after Write, while the files are written: Recover() at once;
//   when the lock goes: Release().
// The journal file an object has made and emptied is kept for its next operation, which then
// costs one sync to write it rather than two (the file and its folder), and removed, empty, by
// Release.
class RollbackJournal {
public:
    // Opens folder; raises FileError when it cannot.
    explicit RollbackJournal(std::filesystem::path folder);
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
    // is left alone and the write refused. Failures raise FileError; the operation must then
    // change nothing.
    void Write(const std::vector<JournaledFile>& files);

    // Empties the journal once the operation's files are forced out, and forces that out: the
    // operation is complete. The empty file is kept for the next Write.
    void Clear();

    // Removes the journal and forces the folder out.
    void Remove();

    // Removes the journal file this object has emptied and kept, if any, without forcing the
    // folder out; one that still holds an operation is left for the next start to recover.
    void Release();

    // Undoes what an operation cut short did to the files: every run's old bytes put back,
    // every file truncated or extended to its old length and forced out, then the journal
    // removed and the folder forced out; a file the operation removed is made anew. Cut short
    // in turn, it can simply be run again. A journal that does not check out is removed and no
    // file is touched; an empty one (emptied, or made and not yet written) holds nothing to
    // undo and goes without a word. A failure of the file system raises FileError and leaves
    // the journal in place. A RecordFile open on a restored file still holds its length from
    // before: reopen it.
    JournalRecovery Recover();

private:
    void Sync();
    void CloseJournal() noexcept;
    void Close() noexcept;

    std::filesystem::path folder_;
    int fd_ = -1;
    int journal_ = -1;      // the journal file this object made, kept open
    bool holding_ = false;  // it holds an operation not yet cleared
};

}  // namespace kestrel
