#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/context.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

// The contact records of a sorted record list, read as the print goes down the list: a window of
// the list at a time, its records read in record order a block of the file at a time. The print
// so holds a bounded part of a logbook of any size, and a list in record order reads each record
// of the file once.
class ListedRecords {
public:
    // List entries whose records are held at once: 16 MB of contact records.
    static constexpr std::size_t kWindow = std::size_t{1} << 16;

    // The records of list (record numbers of the open contact file of ctx, each listed once, as
    // in a sound list), window entries at a time.
    ListedRecords(Context& ctx, const std::vector<int>& list, std::size_t window = kWindow)
        : ctx_(ctx), list_(list), window_(window) {}

    // True when the window held holds the record at place i of the list.
    bool Holds(std::size_t i) const { return i >= windowFirst_ && i < windowEnd_; }
    // Reads the window of the record at place i. Raises FileError when the file cannot be read.
    void Read(std::size_t i);
    // The record at place i, of the window held.
    std::string_view Held(std::size_t i) const {
        return std::string_view(records_).substr((i - windowFirst_) * kRecordLength, kRecordLength);
    }

private:
    static constexpr std::size_t kRecordLength = contact_record::kLength;

    Context& ctx_;
    const std::vector<int>& list_;
    std::size_t window_;
    std::size_t windowFirst_ = 0;
    std::size_t windowEnd_ = 0;  // none held while it is windowFirst_
    std::string records_;        // the window's records in list order
    std::string block_;
    std::vector<std::uint32_t> places_;  // of Read: where each record goes in the window
};

}  // namespace kestrel
