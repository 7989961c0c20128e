#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/section_file.hpp"
#include "shared/sort_limit.hpp"

// The section sort: puts the records of a data file that a rule accepts into key order and
// writes their numbers to the sorted record list QXALPHA.KEY. Records are loaded in sections
// of 1000 and each is sorted in memory; with several sections their sorted entries are merged.
// Only the keys and record numbers are held, never the records. The index sort and the
// date-order selection differ only in their SortScheme.
namespace kestrel {

// What the acceptance rule makes of a record.
enum class Verdict {
    Accept,
    Skip,           // left out, nothing kept of it
    SkipAsDeleted,  // left out as empty: its number goes on the deleted-entry list
    Repaired,       // the rule has mended the record in place: it is written back and sorted
};

// What a sort takes its own: the key of a record (the same length for every record, compared
// by character code), the acceptance rule for records 2 and up (record 1 is always accepted,
// untested), and the layout of the text files.
struct SortScheme {
    std::function<std::string(std::string_view record)> key;
    std::function<Verdict(RecordNumber record, std::string& bytes)> accept;
    SortTextLayout text;
};

// The data file being sorted.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    // The record-count slot of the file: records 1 to it are sorted.
    virtual RecordNumber RecordCount() const = 0;
    // Record r into bytes (NULs for a record past the end of the file).
    virtual void Read(RecordNumber record, std::string& bytes) = 0;
};

// Where the sort keeps the data file in order as it reads it; the index sort has one, the
// date-order selection none (it leaves records as they are).
class FileUpkeep {
public:
    virtual ~FileUpkeep() = default;
    // Before the first record is read: a new deleted-entry list holding no numbers.
    virtual void ResetDeletedList() = 0;
    // Records judged SkipAsDeleted, in ascending order.
    virtual void ListAsDeleted(RecordNumber record) = 0;
    // Records judged Repaired, as mended.
    virtual void WriteBack(RecordNumber record, std::string_view bytes) = 0;
};

// Where the section files and the sorted list go.
class WorkFileSink {
public:
    virtual ~WorkFileSink() = default;
    // Replaces the text file at path (a data path and a name, or a bare name) with text.
    virtual void Write(const std::string& path, std::string_view text) = 0;
};

// What the sort is doing, for a progress screen; every event is optional to show.
class SortProgress {
public:
    virtual ~SortProgress() = default;
    virtual void LoadingSection(int /*section*/) {}
    virtual void Loaded(std::string_view /*key*/, RecordNumber /*record*/) {}
    virtual void SortingSection(int /*section*/) {}
    // A range of the section, from 1, about to be partitioned, and how many wait behind it.
    virtual void SortingRange(int /*pending*/, int /*low*/, int /*high*/) {}
    virtual void WritingSection(int /*section*/) {}
    virtual void Merging() {}
    virtual void Merged(std::string_view /*key*/, RecordNumber /*record*/) {}
};

struct SortJob {
    const SortScheme& scheme;
    RecordSource& source;
    WorkFileSink& files;
    SortProgress& progress;
    FileUpkeep* upkeep = nullptr;  // none: SkipAsDeleted only skips, repairs are not written
    std::string dataPath{};        // put before the names of the section files
    // The most records the sort takes: a record count above it is refused.
    RecordNumber mostRecords = MostSortedRecords();
    // What holds mostRecords at most, for the refusal.
    std::string_view holder = "an index";
};

enum class SortResult {
    Sorted,          // the list is written
    Empty,           // no records: nothing was read or written
    TooManyRecords,  // more than the job's mostRecords: nothing was read or written
};

struct SortOutcome {
    SortResult result = SortResult::Sorted;
    int sections = 0;
    RecordNumber listed = 0;  // records in the list
    std::string message;      // for the operator, when the file was refused
};

// Sorts the records of job.source. When WritesSectionFiles(record count) every section is also
// written to its section file. One section gives the list from memory in the scheme's
// one-section form; several are merged, equal keys in section order, lower section first, into
// a list of plain numbers; the merge takes log2(sections) comparisons an entry. Record 1 leads
// the list in every case. Failures of the sinks (FileError) pass through.
SortOutcome SortRecords(const SortJob& job);

}  // namespace kestrel
