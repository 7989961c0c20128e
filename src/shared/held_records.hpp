#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The records of one file that an all-or-nothing operation has written and not yet put on disk.
// Consecutive records are held as runs, each one block of bytes of up to about a megabyte, so
// that an operation that writes a hundred thousand records holds little beyond their bytes and
// its commit writes them as they lie. The last record of the file may be held short: the file
// then ends inside it (the extension store, whose entries are not whole records).
namespace kestrel {

class HeldRecords {
public:
    explicit HeldRecords(std::size_t recordLength);

    std::size_t RecordLength() const { return recordLength_; }
    bool Empty() const { return runs_.empty(); }

    // Holds bytes, at most one record, as record (from 1); a shorter one ends the file, so a
    // record held after it is a logic error unless it first makes that one whole.
    void Put(std::uint64_t record, std::string_view bytes);
    // The bytes held as record, or nothing when it is not held.
    std::optional<std::string_view> Find(std::uint64_t record) const;
    // The length of the file as it will be with them: at least the end of the last one.
    std::uint64_t Extent() const;

    // The runs in order, by the number of their first record: whole records, but a short last.
    using Runs = std::map<std::uint64_t, std::string>;
    const Runs& AllRuns() const { return runs_; }

private:
    std::size_t recordLength_;
    std::size_t mostRunBytes_;
    Runs runs_;
};

}  // namespace kestrel
