#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/record_file.hpp"
#include "shared/held_records.hpp"
#include "shared/record_layout.hpp"
#include "shared/record_number.hpp"
#include "shared/shared_state.hpp"

// The data files of the suite, opened by file number, read and written one record at a time
// through the record buffer of that number; and the text and decimal-text fields of a record.
namespace kestrel {

struct Context;

// File numbers. A file number also indexes the per-file slots of the shared block.
inline constexpr int kContactFile = 1;
inline constexpr int kSetupFile = 2;
inline constexpr int kColourScreen = 3;  // a layout only, no data file
inline constexpr int kCountyFile = 4;
inline constexpr int kKeyFile = 11;
inline constexpr int kTextFile = 13;
inline constexpr int kDeletedList = 14;

// No file of the suite grows past 2 GiB, the most the logbook's original file system holds;
// record numbers beyond that are refused, so no offset can overflow.
inline constexpr std::uint64_t kMaxFileBytes = (std::uint64_t{1} << 31) - 1;

// An open file of fixed-length records with its record buffer, which always holds exactly one
// record. highestRecord is the last record number the file's format can address.
struct OpenFile {
    RecordFile file;
    std::string buffer;
    std::uint64_t highestRecord = 0;
};

// The records an operation holds, by the path of their file as it was opened (its bytes compared,
// which is quick, a file's path being made the same way each time).
struct SamePathBytes {
    bool operator()(const std::filesystem::path& a, const std::filesystem::path& b) const {
        return a.native() < b.native();
    }
};
using HeldFiles = std::map<std::filesystem::path, HeldRecords, SamePathBytes>;

// The record files a program has open, by file number 0 to 15, and how many records went
// through their buffers (for the benchmarks). While an operation runs (shared/all_or_nothing),
// the records written are held by file, and every read and length of those files sees them.
struct DataFiles {
    std::array<OpenFile, kFileSlots> slot;
    std::optional<HeldFiles> held;
    std::uint64_t recordsRead = 0;
    std::uint64_t recordsWritten = 0;
};

// Name and record length of the data file of file number 1, 2 or 4.
struct DataFileKind {
    std::string_view name;
    std::size_t recordLength;
};
std::optional<DataFileKind> DataFileOf(int fileNumber);

// Closes fileNumber and opens its data file there under the data path, creating it empty when
// missing. File numbers other than 1, 2 and 4 open nothing. Without a file number: the file
// selector's.
void OpenDataFile(Context& ctx, int fileNumber);
void OpenDataFile(Context& ctx);
// Closes fileNumber (see CloseFile) and opens data path + name there for records of recordLength,
// of which at most highestRecord can be addressed (0: as many as fit in kMaxFileBytes).
void OpenRecordFile(Context& ctx, int fileNumber, std::string_view name, std::size_t recordLength,
                    std::uint64_t highestRecord = 0);
// Record-count slot of fileNumber := whole records by the file length, unless the slot already
// holds a count of 1 or more. Gives the count the slot holds then. Without a file number: the
// file selector's.
RecordNumber CountRecords(Context& ctx, int fileNumber);
RecordNumber CountRecords(Context& ctx);

// Record r into the record buffer. A record past the end of the file, or a number outside 1 to
// the file's highest, gives a buffer of NUL bytes.
void ReadRecord(Context& ctx, int fileNumber, RecordNumber record);
// Records first to first + count - 1 into bytes (count records long) in as few reads as the
// system allows, for walks over a whole file; the record buffer is left as it was. Records past
// the end of the file or past the file's highest are NUL bytes.
void ReadRecords(Context& ctx, int fileNumber, std::uint64_t first, std::size_t count,
                 std::string& bytes);
// Records first to last of fileNumber, read in blocks of about 64 KB and handed to visit in
// order: the number of a block's first record and the block's bytes, whole records. visit
// returns false to end the walk; false then. For walks over a whole file.
bool VisitRecordBlocks(Context& ctx, int fileNumber, RecordNumber first, RecordNumber last,
                       const std::function<bool(RecordNumber, std::string_view)>& visit);
// The record buffer as record r; past the end the file grows. A number outside 1 to the file's
// highest raises FileError, and nothing is written. Inside an
// operation the record is held until the operation commits.
void WriteRecord(Context& ctx, int fileNumber, RecordNumber record);
std::string& RecordBuffer(Context& ctx, int fileNumber);
std::uint64_t FileLength(const Context& ctx, int fileNumber);
bool IsFileOpen(const Context& ctx, int fileNumber);
// Where the file open as fileNumber is; empty when none is open.
std::filesystem::path FilePath(const Context& ctx, int fileNumber);
// Forces what was written to fileNumber out to stable storage (inside an operation, nothing has
// been written yet).
void SyncFile(Context& ctx, int fileNumber);
// Closing forces the file's writes out first; the file is closed even when that fails, which
// raises FileError. CloseAll closes every file and raises the first failure.
void CloseFile(Context& ctx, int fileNumber);
void CloseAll(Context& ctx);
// Closes fileNumber and removes the file it had open; not inside an operation (a logic error).
void DeleteRecordFile(Context& ctx, int fileNumber);

// The file number as two digits: "01", "04", "13".
std::string TwoDigitNumber(int number);

// value as a record number or count when it is a whole number from lowest to highest.
std::optional<std::uint64_t> WholeNumber(double value, std::uint64_t lowest, std::uint64_t highest);

// A number as decimal text right-aligned in width with a blank before it (" 8", "   7");
// a longer number keeps its last width characters ("1234").
std::string DecimalText(double value, int width);
// True when a record of file 1 has a blank Station Worked, or one of file 4 a blank key:
// a record free for reuse. NUL bytes (a record past the end) count as blanks.
bool IsEmptyRecord(int fileNumber, std::string_view record);

}  // namespace kestrel
