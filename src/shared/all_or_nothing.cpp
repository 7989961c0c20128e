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
// own) and the held records that differ from what the file holds, as spans of consecutive ones
// that lie together in the held runs: the number of the first and their bytes.
struct FileChange {
    fs::path path;
    RecordFile* file = nullptr;
    RecordFile own;
    std::vector<std::pair<std::uint64_t, std::string_view>> spans;
};

RecordFile* OpenSlotOf(Context& ctx, const fs::path& path) {
    for (OpenFile& open : ctx.files.slot) {
        if (open.file.IsOpen() && open.file.Path() == path) return &open.file;
    }
    return nullptr;
}

// Old bytes are read, and small spans of records joined for writing, in blocks of about this
// many bytes.
constexpr std::size_t kBlockBytes = 1 << 20;

// Consecutive changed records, their new bytes lying together in a held run and their old ones
// in the block of old bytes read, handed to the journal and the writes as one span.
class ChangeSpan {
public:
    ChangeSpan(FileChange& change, JournaledFile& kept, std::size_t length)
        : change_(change), kept_(kept), length_(length) {}

    void Add(std::uint64_t record, std::string_view old, std::string_view bytes) {
        const bool follows = !new_.empty() && record == first_ + new_.size() / length_ &&
                             bytes.data() == new_.data() + new_.size() &&
                             (old.empty() || old.data() == old_.data() + old_.size());
        if (!follows) {
            Flush();
            first_ = record;
            new_ = bytes;
            old_ = old;
            return;
        }
        new_ = {new_.data(), new_.size() + bytes.size()};
        if (!old.empty())
            old_ = {old_.empty() ? old.data() : old_.data(), old_.size() + old.size()};
    }

    void Flush() {
        if (new_.empty()) return;
        kept_.Change((first_ - 1) * length_, old_, new_);
        change_.spans.emplace_back(first_, new_);
        new_ = {};
        old_ = {};
    }

private:
    FileChange& change_;
    JournaledFile& kept_;
    std::size_t length_;
    std::uint64_t first_ = 0;
    std::string_view old_;
    std::string_view new_;
};

// The changed records of a file and, into kept, what the journal needs to undo them and to know
// the file for the one they were written to: the old bytes and length, and the new records. A
// record that holds its bytes already is left out. The old bytes are read a block at a time, so
// rewriting many records of a file costs few reads; nothing held is copied.
FileChange& GatherChange(Context& ctx, const fs::path& path, const HeldRecords& held,
                         std::deque<FileChange>& changes, std::optional<JournaledFile>& kept) {
    FileChange& change = changes.emplace_back();
    change.path = path;
    change.file = OpenSlotOf(ctx, path);
    if (change.file == nullptr) {
        change.own = RecordFile::Open(path, held.RecordLength());
        change.file = &change.own;
    }
    const std::uint64_t oldLength = change.file->Length();
    const std::size_t length = held.RecordLength();
    const std::uint64_t blockRecords = std::max<std::uint64_t>(1, kBlockBytes / length);
    const std::uint64_t oldRecords = (oldLength + length - 1) / length;  // a part counts
    kept.emplace(path.filename().string(), oldLength,
                 JournalRecordLength(path.filename().string(), length));
    ChangeSpan span(change, *kept, length);
    std::string block;
    std::uint64_t blockFirst = 0;
    std::uint64_t blockCount = 0;
    for (const auto& [first, run] : held.AllRuns()) {
        for (std::size_t at = 0; at < run.size(); at += length) {
            const std::uint64_t record = first + at / length;
            const std::string_view bytes = std::string_view(run).substr(at, length);
            const std::uint64_t offset = (record - 1) * length;
            std::string_view old;
            if (offset < oldLength) {
                if (record >= blockFirst + blockCount) {
                    span.Flush();  // its old bytes lie in the block about to be read over
                    blockFirst = record;
                    blockCount = std::min(blockRecords, oldRecords - record + 1);
                    change.file->ReadRecords(blockFirst, static_cast<std::size_t>(blockCount),
                                             block);
                }
                old = std::string_view(block).substr(
                    static_cast<std::size_t>((record - blockFirst) * length),
                    static_cast<std::size_t>(std::min<std::uint64_t>(length, oldLength - offset)));
                if (old == bytes) continue;
            }
            span.Add(record, old, bytes);
        }
    }
    span.Flush();
    return change;
}

// The changed records of a file: a large span in one write from where it is held, small ones
// that follow each other joined into writes of a block.
void WriteChange(FileChange& change) {
    const std::size_t length = change.file->RecordLength();
    std::string joined;
    std::uint64_t first = 0;
    auto writeJoined = [&] {
        if (!joined.empty()) change.file->WriteRecords(first, joined);
        joined.clear();
    };
    for (const auto& [record, bytes] : change.spans) {
        if (bytes.size() >= kBlockBytes) {
            writeJoined();
            change.file->WriteRecords(record, bytes);
            continue;
        }
        if (!joined.empty() &&
            (record != first + joined.size() / length || joined.size() >= kBlockBytes))
            writeJoined();
        if (joined.empty()) first = record;
        joined += bytes;
    }
    writeJoined();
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
    const HeldFiles held = std::move(*ctx_.files.held);
    ctx_.files.held.reset();
    SignalHold hold;
    try {
        std::deque<FileChange> changes;
        std::vector<JournaledFile> journaled;
        for (const auto& [path, records] : held) {
            std::optional<JournaledFile> kept;
            FileChange& change = GatherChange(ctx_, path, records, changes, kept);
            if (change.spans.empty()) {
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
