/*
 * Keeps record files in numbered slots, each with a one-record buffer, and puts the records of a
 * running operation between callers and the disk. A file is opened in its slot first; records then
 * pass through the buffer or, for block walks, through the caller's own string. While
 * ctx.files.held is set, WriteRecord stores into it instead of the file, and reads and lengths
 * combine both sources. Record counts live apart from the slots, in the shared block.
 */
#include "shared/data_files.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "platform/drives.hpp"
#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "platform/number_text.hpp"
#include "shared/context.hpp"

namespace kestrel {

namespace {

// For calls that need a slot: a bad number throws here, while FindSlot gives null so that queries
// can answer zero, false or empty.
OpenFile& Slot(Context& ctx, int fileNumber) {
    if (fileNumber < 0 || fileNumber >= kFileSlots) {
        throw std::out_of_range("file number " + std::to_string(fileNumber));
    }
    return ctx.files.slot[static_cast<std::size_t>(fileNumber)];
}

const OpenFile* FindSlot(const Context& ctx, int fileNumber) {
    if (fileNumber < 0 || fileNumber >= kFileSlots) return nullptr;
    return &ctx.files.slot[static_cast<std::size_t>(fileNumber)];
}

// record as a position in the file when it is one the file's format can address.
std::optional<std::uint64_t> Addressable(const OpenFile& open, RecordNumber record) {
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // one. A slot that was never opened has a highest record of 0, so it refuses every number.
    if (record < 1 || static_cast<std::uint64_t>(record) > open.highestRecord) return std::nullopt;
    return static_cast<std::uint64_t>(record);
}

// The records an operation holds for the file open in a slot, if any.
const HeldRecords* HeldFor(const Context& ctx, const OpenFile& open) {
    // Held records are found by path and not by slot, so two slots open on the same path see the
    // same held records.
    if (!ctx.files.held || !open.file.IsOpen()) return nullptr;
    auto it = ctx.files.held->find(open.file.Path());
    return it == ctx.files.held->end() ? nullptr : &it->second;
}

// Lays the held records among first to first + count - 1 over bytes, which holds them as the
// file does; a record held short is NUL bytes past its end.
void OverlayHeld(const HeldRecords& held, std::uint64_t first, std::size_t count,
                 std::string& bytes) {
    // Example: for records 10 to 14 and a run holding 8 to 11, from is 10 and to is 12; two
    // records are skipped in the run and two are laid at the start of bytes.
    const std::size_t length = held.RecordLength();
    const std::uint64_t end = first + count;
    const HeldRecords::Runs& runs = held.AllRuns();
    auto run = runs.upper_bound(first);
    // The run that starts at or before first may still reach into the range, so the walk begins
    // one run back.
    if (run != runs.begin()) --run;
    for (; run != runs.end() && run->first < end; ++run) {
        // Rounded up, so a last record held short counts as a whole one.
        const std::uint64_t runRecords = (run->second.size() + length - 1) / length;
        const std::uint64_t from = std::max(first, run->first);
        const std::uint64_t to = std::min(end, run->first + runRecords);
        // The run stepped back to may end before first. Passing this test also means skip lies
        // inside the run's bytes, so substr cannot throw.
        if (from >= to) continue;
        const auto skip = static_cast<std::size_t>((from - run->first) * length);
        const auto place = static_cast<std::size_t>((from - first) * length);
        const std::string_view heldBytes = std::string_view(run->second).substr(skip);
        const auto span = static_cast<std::size_t>((to - from) * length);
        const std::size_t given = std::min(span, heldBytes.size());
        bytes.replace(place, given, heldBytes.substr(0, given));
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(place + given), span - given, '\0');
    }
}

}  // namespace

std::optional<DataFileKind> DataFileOf(int fileNumber) {
    switch (fileNumber) {
        case kContactFile:
            return DataFileKind{"HCONTACT.DAT", contact_record::kLength};
        case kSetupFile:
            return DataFileKind{"KWOWNER.DAT", setup_record::kLength};
        case kCountyFile:
            return DataFileKind{"hmcounty.DAT", county_record::kLength};
        default:
            return std::nullopt;
    }
}

void OpenRecordFile(Context& ctx, int fileNumber, std::string_view name, std::size_t recordLength,
                    std::uint64_t highestRecord) {
    // Closing comes first, so a failure to force out the old file's writes is raised before the
    // slot is given the new one.
    CloseFile(ctx, fileNumber);
    OpenFile& open = Slot(ctx, fileNumber);
    // The name is appended as it stands, so dataPath must bring its own trailing separator.
    std::string fullName = ctx.st.dataPath + std::string(name);
    open.file = RecordFile::Open(ctx.platform.drives.DataFile(fullName), recordLength);
    open.buffer.assign(recordLength, '\0');
    // recordLength must be above 0. Rounding down keeps the end of the last record within the
    // limit: a length of 128 gives 16777215 records.
    std::uint64_t fitting = kMaxFileBytes / recordLength;
    open.highestRecord = highestRecord == 0 ? fitting : std::min(highestRecord, fitting);
}

void OpenDataFile(Context& ctx, int fileNumber) {
    if (fileNumber < 0 || fileNumber >= kFileSlots) return;
    // Closed before the lookup, so a number that has no data file still ends up with its slot
    // closed.
    CloseFile(ctx, fileNumber);
    if (auto kind = DataFileOf(fileNumber)) {
        OpenRecordFile(ctx, fileNumber, kind->name, kind->recordLength);
    }
}

void OpenDataFile(Context& ctx) {
    OpenDataFile(ctx, ctx.st.fileSelector);
}

RecordNumber CountRecords(Context& ctx, int fileNumber) {
    const OpenFile* open = FindSlot(ctx, fileNumber);
    if (open == nullptr) return 0;
    double& slot = ctx.st.recordCount[static_cast<std::size_t>(fileNumber)];
    // A stored 0 fails this test, so an empty file is measured again at each call. Opening and
    // writing here leave the slot alone, so a count of 1 or more stays until other code changes
    // it.
    if (!WholeNumber(slot, 1, kMaxFileBytes)) {
        std::size_t length = open->file.RecordLength();
        // Whole records only: 1000 bytes at length 128 count as 7. A length of 0 would divide by
        // zero and counts as none.
        slot = length == 0 ? 0.0 : static_cast<double>(FileLength(ctx, fileNumber) / length);
    }
    return RecordNumberOf(slot);
}

RecordNumber CountRecords(Context& ctx) {
    return CountRecords(ctx, ctx.st.fileSelector);
}

void ReadRecord(Context& ctx, int fileNumber, RecordNumber record) {
    OpenFile& open = Slot(ctx, fileNumber);
    ++ctx.files.recordsRead;
    auto number = Addressable(open, record);
    if (!number) {
        open.buffer.assign(open.file.RecordLength(), '\0');
        return;
    }
    // Held bytes are looked up before the disk, which does not have them until the operation
    // commits.
    if (const HeldRecords* held = HeldFor(ctx, open)) {
        if (const std::optional<std::string_view> bytes = held->Find(*number)) {
            open.buffer.assign(*bytes);
            open.buffer.resize(held->RecordLength(), '\0');
            return;
        }
    }
    open.file.Read(*number, open.buffer);
}

void ReadRecords(Context& ctx, int fileNumber, std::uint64_t first, std::size_t count,
                 std::string& bytes) {
    OpenFile& open = Slot(ctx, fileNumber);
    ctx.files.recordsRead += count;
    std::size_t length = open.file.RecordLength();
    std::uint64_t highest = open.highestRecord;
    // With a highest record of 100, asking for 10 records from 95 leaves 6 addressable; the other
    // 4 stay NUL.
    std::size_t addressable =
        first < 1 || first > highest
            ? 0
            : static_cast<std::size_t>(std::min<std::uint64_t>(count, highest - first + 1));
    open.file.ReadRecords(first, addressable, bytes);
    // Must come before the overlay, which writes into places that have to exist already.
    bytes.resize(count * length, '\0');
    if (const HeldRecords* held = HeldFor(ctx, open)) OverlayHeld(*held, first, addressable, bytes);
}

bool VisitRecordBlocks(Context& ctx, int fileNumber, RecordNumber first, RecordNumber last,
                       const std::function<bool(RecordNumber, std::string_view)>& visit) {
    constexpr std::size_t kBlockBytes = 1 << 16;
    const std::size_t length = Slot(ctx, fileNumber).file.RecordLength();
    if (length == 0) return true;
    // A length of 128 gives 512 records a block; a record longer than a block is read by itself.
    const auto perBlock = static_cast<RecordNumber>(std::max<std::size_t>(1, kBlockBytes / length));
    std::string block;
    // last is not cut to the file's length, so records past its end are visited as NUL bytes. The
    // block string is reused, so visit must copy what it wants to keep.
    for (RecordNumber at = std::max<RecordNumber>(first, 1); at <= last; at += perBlock) {
        const auto records = static_cast<std::size_t>(std::min(perBlock, last - at + 1));
        ReadRecords(ctx, fileNumber, static_cast<std::uint64_t>(at), records, block);
        if (!visit(at, block)) return false;
    }
    return true;
}

void WriteRecord(Context& ctx, int fileNumber, RecordNumber record) {
    OpenFile& open = Slot(ctx, fileNumber);
    auto number = Addressable(open, record);
    if (!number) {
        throw FileError(open.file.Path(),
                        "cannot write record " + NumberText(BlockNumber(record)) + " of", 0);
    }
    ++ctx.files.recordsWritten;
    if (ctx.files.held && open.file.IsOpen()) {
        const std::size_t length = open.file.RecordLength();
        // The first write to a file inside an operation creates its entry; later ones add to it.
        HeldRecords& held = ctx.files.held->try_emplace(open.file.Path(), length).first->second;
        // Held bytes are placed by multiples of the record length, so one file cannot mix two
        // lengths.
        if (held.RecordLength() != length)
            throw std::logic_error("records of two lengths held for one file");
        // Callers may have resized the buffer: a longer one is cut to the record length, a shorter
        // one filled with NULs.
        if (open.buffer.size() >= length) {
            held.Put(*number, std::string_view(open.buffer).substr(0, length));
        } else {
            std::string bytes = open.buffer;
            bytes.resize(length, '\0');
            held.Put(*number, bytes);
        }
        return;
    }
    open.file.Write(*number, open.buffer);
}

std::string& RecordBuffer(Context& ctx, int fileNumber) {
    return Slot(ctx, fileNumber).buffer;
}

std::uint64_t FileLength(const Context& ctx, int fileNumber) {
    const OpenFile* open = FindSlot(ctx, fileNumber);
    if (open == nullptr || !open->file.IsOpen()) return 0;
    const HeldRecords* held = HeldFor(ctx, *open);
    // The larger of the two, so records held past the end of the file already count towards its
    // length.
    return std::max(open->file.Length(), held ? held->Extent() : 0);
}

bool IsFileOpen(const Context& ctx, int fileNumber) {
    const OpenFile* open = FindSlot(ctx, fileNumber);
    return open != nullptr && open->file.IsOpen();
}

std::filesystem::path FilePath(const Context& ctx, int fileNumber) {
    const OpenFile* open = FindSlot(ctx, fileNumber);
    if (open == nullptr || !open->file.IsOpen()) return {};
    return open->file.Path();
}

void SyncFile(Context& ctx, int fileNumber) {
    Slot(ctx, fileNumber).file.Sync();
}

void CloseFile(Context& ctx, int fileNumber) {
    Slot(ctx, fileNumber).file.Close();
}

void CloseAll(Context& ctx) {
    std::optional<FileError> failed;
    for (int number = 0; number < kFileSlots; ++number) {
        try {
            CloseFile(ctx, number);
        } catch (const FileError& error) {
            // Only the first failure is kept and the loop goes on, so one bad file does not leave
            // the later ones open.
            if (!failed) failed = error;
        }
    }
    if (failed) throw *failed;
}

void DeleteRecordFile(Context& ctx, int fileNumber) {
    if (ctx.files.held) throw std::logic_error("a file cannot be removed inside an operation");
    OpenFile& open = Slot(ctx, fileNumber);
    if (!open.file.IsOpen()) return;
    // Copied while the file is open, as the removal and its error message need it after the close.
    std::filesystem::path path = open.file.Path();
    open.file.Close();
    std::error_code error;
    NoteFileEvent(FileEvent::kWrite);
    // remove also gives false when the file was already gone; with no error set, that is not a
    // failure.
    if (!std::filesystem::remove(path, error) && error) {
        throw FileError(path, "cannot delete", error.value());
    }
}

std::string TwoDigitNumber(int number) {
    std::string digits = std::to_string(number);
    return number >= 0 && number < 10 ? "0" + digits : digits;
}

std::optional<std::uint64_t> WholeNumber(double value, std::uint64_t lowest,
                                         std::uint64_t highest) {
    // Written as a negation so that NaN, which fails every comparison, is refused too. The range
    // is settled before the cast, which is undefined for values that do not fit.
    if (!(value >= static_cast<double>(lowest) && value <= static_cast<double>(highest))) {
        return std::nullopt;
    }
    if (std::trunc(value) != value) return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

std::string DecimalText(double value, int width) {
    std::string text = NumberText(value);
    auto size = static_cast<std::size_t>(std::max(width, 0));
    // 12345 in width 4 gives "2345"; a width of 0 or less gives an empty text.
    if (text.size() >= size) return text.substr(text.size() - size);
    return std::string(size - text.size(), ' ') + text;
}

bool IsEmptyRecord(int fileNumber, std::string_view record) {
    // In contact and county records one field decides, whatever the others hold; in other files
    // the whole record must be blank.
    switch (fileNumber) {
        case kContactFile:
            return IsBlankField(record, contact_record::kStation);
        case kCountyFile:
            return IsBlankField(record, county_record::kKey);
        default:
            return IsBlankText(record);
    }
}

}  // namespace kestrel
