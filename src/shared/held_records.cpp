/*
 * Keeps written records in memory as runs keyed by their first record number, so that one
 * upper_bound and a step back find the only run that can hold a given record. Put overwrites in
 * that run, extends it or begins another, while Find and Extent work out places from the same key
 * and the record length.
 */
#include "shared/held_records.hpp"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace kestrel {

namespace {

// A run grows to about this many bytes before a new one is begun.
constexpr std::size_t kRunBytes = std::size_t{1} << 20;

}  // namespace

// A full run is a whole number of records: of 255 bytes, 4112 of them, 1048560 bytes. The inner
// max keeps the division from zero, as this runs before the body's check.
HeldRecords::HeldRecords(std::size_t recordLength)
    : recordLength_(recordLength),
      mostRunBytes_(std::max<std::size_t>(1, kRunBytes / std::max<std::size_t>(1, recordLength)) *
                    recordLength) {
    if (recordLength == 0) throw std::invalid_argument("records of no length");
}

void HeldRecords::Put(std::uint64_t record, std::string_view bytes) {
    if (record < 1 || bytes.size() > recordLength_)
        throw std::invalid_argument("not a record to hold");
    auto next = runs_.upper_bound(record);
    if (next != runs_.begin()) {
        std::string& run = std::prev(next)->second;
        const std::uint64_t at = (record - std::prev(next)->first) * recordLength_;
        if (at < run.size()) {
            if (at + recordLength_ < run.size()) {
                if (bytes.size() < recordLength_)
                    throw std::logic_error("a short record inside the held ones");
                run.replace(static_cast<std::size_t>(at), recordLength_, bytes);
            } else {
                // This is the run's last record, which may be short, so it is cut off and appended
                // anew at its new length.
                if (bytes.size() < recordLength_ && next != runs_.end())
                    throw std::logic_error("a short record before other held ones");
                run.resize(static_cast<std::size_t>(at));
                run += bytes;
            }
            return;
        }
        if (at == run.size() && run.size() < mostRunBytes_) {
            if (run.size() % recordLength_ != 0)
                throw std::logic_error("a record held after a short one");
            if (bytes.size() < recordLength_ && next != runs_.end())
                throw std::logic_error("a short record before other held ones");
            // Doubling keeps the copying low as records arrive one by one; the cap still leaves
            // room for this record.
            if (run.capacity() < run.size() + recordLength_)
                run.reserve(std::min(mostRunBytes_, 2 * run.capacity()));
            run += bytes;
            return;
        }
        // Here the record lies past the run's end or the run is full.
        if (run.size() % recordLength_ != 0)
            throw std::logic_error("a record held after a short one");
    }
    if (bytes.size() < recordLength_ && next != runs_.end())
        throw std::logic_error("a short record before other held ones");
    runs_.emplace_hint(next, record, std::string(bytes));
}

std::optional<std::string_view> HeldRecords::Find(std::uint64_t record) const {
    auto next = runs_.upper_bound(record);
    if (next == runs_.begin()) return std::nullopt;
    const std::string& run = std::prev(next)->second;
    const std::uint64_t at = (record - std::prev(next)->first) * recordLength_;
    // The record falls in the gap after this run.
    if (at >= run.size()) return std::nullopt;
    return std::string_view(run).substr(static_cast<std::size_t>(at), recordLength_);
}

std::uint64_t HeldRecords::Extent() const {
    if (runs_.empty()) return 0;
    const auto& [first, run] = *runs_.rbegin();
    // With records of 512 bytes, a last run of 1000 bytes from record 5 gives 4 * 512 + 1000 =
    // 3048.
    return (first - 1) * recordLength_ + run.size();
}

}  // namespace kestrel
