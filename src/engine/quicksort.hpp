#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "shared/record_number.hpp"

// The in-memory sort of one section: an in-place quicksort whose pivot moves between the ends of
// the range. Its exact steps fix the order of entries with equal keys, which the sorted record
// list and the key tree rely on, so it is kept step for step; it is not stable.
namespace kestrel {

// A sort key and the record it belongs to; the two always move together.
struct SortEntry {
    std::string key;
    RecordNumber record = 0;
    bool operator==(const SortEntry&) const = default;
};

// The first eight bytes of a key as one number, big-endian, zeros past its end: keys whose heads
// differ compare as their heads do.
std::uint64_t KeyHead(std::string_view key);
// Whether key a sorts below key b by character code, as strings compare, given their KeyHead:
// most often by the heads alone.
bool KeyBelow(std::string_view a, std::uint64_t aHead, std::string_view b, std::uint64_t bHead);

// Told of every range before it is partitioned: the ranges still pending and the range's first
// and last entry, counted from 1.
using RangeObserver = std::function<void(int pending, int low, int high)>;

// Sorts entries by key, comparing character codes. With keepFirst the first entry keeps its
// place (record 1 at the head of the first section) and only the rest is sorted.
void QuickSortSection(std::span<SortEntry> entries, bool keepFirst,
                      const RangeObserver& observe = {});

}  // namespace kestrel
