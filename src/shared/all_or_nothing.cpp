#include "shared/all_or_nothing.hpp"

#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/drives.hpp"
#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"
#include "platform/journal.hpp"
#include "platform/signal_hold.hpp"
#include "shared/data_files.hpp"
#include "shared/journaled_files.hpp"
#include "shared/key_index.hpp"
#include "shared/read_only.hpp"

namespace kestrel {

namespace fs = std::filesystem;

namespace {

// A file the commit changes: the handle it writes through (a program's open slot, or one of its
// own) and the held records that differ from what the file holds.
struct FileChange {
    fs::path path;
    RecordFile* file = nullptr;
    RecordFile own;
    std::vector<std::pair<std::uint64_t, const std::string*>> records;
};

RecordFile* OpenSlotOf(Context& ctx, const fs::path& path) {
    for (OpenFile& open : ctx.files.slot) {
        if (open.file.IsOpen() && open.file.Path() == path) return &open.file;
    }
    return nullptr;
}

// Old bytes are read, and records written, in blocks of about this many bytes.
constexpr std::size_t kBlockBytes = 1 << 20;

// Consecutive changed records of a file, given to the journal as one change. The journal cuts a
// change into pieces at its own record boundaries and at the change's ends, and a start cuts a
// stretch at its record boundaries alone: records of another length than the journal's (a key
// file of the wide form) must come as one change up to a boundary of the journal's records.
class ChangeRun {
public:
    ChangeRun(JournaledFile& kept, std::uint64_t journalRecord)
        : kept_(kept), journalRecord_(journalRecord) {}

    void Add(std::uint64_t offset, std::string_view old, std::string_view bytes) {
        const bool follows = offset == offset_ + new_.size();
        if (!follows || (new_.size() >= kBlockBytes && offset % journalRecord_ == 0)) Flush();
        if (new_.empty()) offset_ = offset;
        old_ += old;
        new_ += bytes;
    }

    void Flush() {
        if (!new_.empty()) kept_.Change(offset_, old_, new_);
        old_.clear();
        new_.clear();
    }

private:
    JournaledFile& kept_;
    std::uint64_t journalRecord_;
    std::uint64_t offset_ = 0;
    std::string old_;
    std::string new_;
};

// The changed records of a file and, into kept, what the journal needs to undo them and to know
// the file for the one they were written to: the old bytes and length, and the new records. A
// record that holds its bytes already is left out. The old bytes are read a block at a time, so
// rewriting many records of a file costs few reads.
FileChange& GatherChange(Context& ctx, const fs::path& path, const HeldRecords& held,
                         std::deque<FileChange>& changes, std::optional<JournaledFile>& kept) {
    FileChange& change = changes.emplace_back();
    change.path = path;
    change.file = OpenSlotOf(ctx, path);
    if (change.file == nullptr) {
        change.own = RecordFile::Open(path, held.recordLength);
        change.file = &change.own;
    }
    const std::uint64_t oldLength = change.file->Length();
    const std::uint64_t length = held.recordLength;
    const std::uint64_t blockRecords = std::max<std::uint64_t>(1, kBlockBytes / length);
    const std::uint64_t oldRecords = (oldLength + length - 1) / length;  // a part counts
    const std::size_t journalRecord =
        JournalRecordLength(path.filename().string(), held.recordLength);
    kept.emplace(path.filename().string(), oldLength, journalRecord);
    ChangeRun run(*kept, journalRecord);
    std::string block;
    std::uint64_t blockFirst = 0;
    std::uint64_t blockCount = 0;
    for (const auto& [record, bytes] : held.records) {
        const std::uint64_t offset = (record - 1) * length;
        std::string_view old;
        if (offset < oldLength) {
            if (record >= blockFirst + blockCount) {
                blockFirst = record;
                blockCount = std::min(blockRecords, oldRecords - record + 1);
                change.file->ReadRecords(blockFirst, static_cast<std::size_t>(blockCount), block);
            }
            old = std::string_view(block).substr(
                static_cast<std::size_t>((record - blockFirst) * length),
                static_cast<std::size_t>(length));
            const std::uint64_t inside = std::min(length, oldLength - offset);
            if (inside == length && old == bytes) continue;
            old = old.substr(0, static_cast<std::size_t>(inside));
        }
        run.Add(offset, old, bytes);
        change.records.emplace_back(record, &bytes);
    }
    run.Flush();
    return change;
}

// The changed records of a file, each run of consecutive ones in writes of a block.
void WriteChange(FileChange& change) {
    const std::size_t length = change.file->RecordLength();
    std::string run;
    std::uint64_t first = 0;
    auto writeRun = [&] {
        if (!run.empty()) change.file->WriteRecords(first, run);
        run.clear();
    };
    for (const auto& [record, bytes] : change.records) {
        if (run.empty() || record != first + run.size() / length || run.size() >= kBlockBytes) {
            writeRun();
            first = record;
        }
        run += *bytes;
    }
    writeRun();
}

// After a failure part way through the writes: the journal puts back every old byte and length,
// and the program's handles on the files are opened again to see their lengths as restored.
void PutBack(RollbackJournal& journal, const std::deque<FileChange>& changes,
             const FileError& failure) {
    try {
        journal.Recover();
        for (const FileChange& change : changes) {
            if (change.file == &change.own) continue;
            *change.file = RecordFile::Open(change.path, change.file->RecordLength());
        }
    } catch (const FileError& again) {
        throw RunStopped(StoppedBy(failure) + " What was written could not be put back (" +
                             again.what() + "): it is put back when the logbook is next opened.",
                         exit_status::kFileError);
    }
}

}  // namespace

AllOrNothing::AllOrNothing(Context& ctx)
    : ctx_(ctx),
      counts_(ctx.st.recordCount),
      currents_(ctx.st.currentRecord),
      keyFileForm_(ctx.keys.format) {
    if (ctx.files.held) throw std::logic_error("an operation is already under way");
    ctx.files.held.emplace();
}

AllOrNothing::~AllOrNothing() {
    if (!running_) return;
    ctx_.files.held.reset();
    RestoreSlots();
}

void AllOrNothing::RestoreSlots() {
    ctx_.st.recordCount = counts_;
    ctx_.st.currentRecord = currents_;
    // The key file moved to another form in the operation: open again in the form it holds.
    if (ctx_.keys.format == keyFileForm_) return;
    try {
        ReopenKeyFile(ctx_);
    } catch (const FileError&) {
        CloseFile(ctx_, kKeyFile);  // opened afresh by the next index operation
    }
}

void AllOrNothing::Commit() {
    if (!running_) throw std::logic_error("the operation has ended");
    running_ = false;
    const std::map<fs::path, HeldRecords> held = std::move(*ctx_.files.held);
    ctx_.files.held.reset();
    SignalHold hold;
    try {
        std::deque<FileChange> changes;
        std::vector<JournaledFile> journaled;
        for (const auto& [path, records] : held) {
            std::optional<JournaledFile> kept;
            FileChange& change = GatherChange(ctx_, path, records, changes, kept);
            if (change.records.empty()) {
                changes.pop_back();
                continue;
            }
            if (change.path.parent_path() != changes.front().path.parent_path()) {
                throw std::logic_error("one operation changes the files of one folder");
            }
            journaled.push_back(std::move(*kept));
        }
        if (changes.empty()) return;
        // A logbook read-only in any of its files, or its folder, where no journal can be made,
        // is changed in none.
        if (std::optional<FileError> refused = ReadOnlyRefusal(ctx_)) throw *refused;
        RollbackJournal& journal =
            ctx_.platform.drives.JournalOf(changes.front().path.parent_path());
        journal.Write(journaled);
        try {
            for (FileChange& change : changes)
                WriteChange(change);
            for (FileChange& change : changes)
                change.file->Sync();
            journal.Clear();
        } catch (const FileError& failure) {
            PutBack(journal, changes, failure);
            throw;
        }
    } catch (const FileError&) {
        RestoreSlots();
        throw;
    }
}

std::optional<Undone> RunAllOrNothing(Context& ctx,
                                      const std::function<std::optional<Undone>()>& change) {
    try {
        AllOrNothing operation(ctx);
        if (std::optional<Undone> refused = change()) return refused;
        operation.Commit();
    } catch (const FileError& error) {
        return Undone{error.what(), false};
    }
    return std::nullopt;
}

std::optional<Undone> IndexRefusal(IndexStatus status) {
    switch (status) {
        case IndexStatus::OutOfRange:
            return Undone{"The logbook holds more than its index can link, entries 1 to " +
                              std::to_string(MostIndexedRecords() - 1) + ".",
                          false};
        case IndexStatus::Damaged:
            return Undone{"The index of the logbook is damaged.", true};
        case IndexStatus::Ok:
        case IndexStatus::NoKeyFile:
            break;
    }
    return std::nullopt;
}

}  // namespace kestrel
