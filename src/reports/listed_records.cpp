#include "reports/listed_records.hpp"

#include <algorithm>
#include <cstring>

#include "shared/data_files.hpp"

namespace kestrel {

namespace {

constexpr std::uint64_t kBlockRecords = 256;  // 64 KB of the file in one read
constexpr std::uint32_t kNotListed = UINT32_MAX;

}  // namespace

void ListedRecords::Read(std::size_t i) {
    const std::size_t first = i - i % window_;
    const std::size_t end = std::min(list_.size(), first + window_);
    windowFirst_ = windowEnd_ = first;
    const auto [lowest, highest] =
        std::minmax_element(list_.begin() + static_cast<std::ptrdiff_t>(first),
                            list_.begin() + static_cast<std::ptrdiff_t>(end));
    const auto low = static_cast<std::uint64_t>(*lowest);
    const auto high = static_cast<std::uint64_t>(*highest);
    // The place in the window of every record from the lowest listed to the highest, so that
    // they are read in record order without a sort.
    places_.assign(static_cast<std::size_t>(high - low + 1), kNotListed);
    for (std::size_t place = first; place < end; ++place)
        places_[static_cast<std::size_t>(static_cast<std::uint64_t>(list_[place]) - low)] =
            static_cast<std::uint32_t>(place - first);
    records_.resize((end - first) * kRecordLength);
    std::uint64_t blockFirst = 0;
    std::uint64_t blockEnd = 0;
    for (std::uint64_t record = low; record <= high; ++record) {
        const std::uint32_t place = places_[static_cast<std::size_t>(record - low)];
        if (place == kNotListed) continue;
        if (record >= blockEnd) {  // a block begins at the first record it is read for
            const std::uint64_t count = std::min(kBlockRecords, high - record + 1);
            ReadRecords(ctx_, kContactFile, record, static_cast<std::size_t>(count), block_);
            blockFirst = record;
            blockEnd = record + count;
        }
        std::memcpy(records_.data() + std::size_t{place} * kRecordLength,
                    block_.data() + static_cast<std::size_t>(record - blockFirst) * kRecordLength,
                    kRecordLength);
    }
    windowEnd_ = end;
}

}  // namespace kestrel
