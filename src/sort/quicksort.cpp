#include "sort/quicksort.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace kestrel {

namespace {

struct Range {
    int low;
    int high;
    int Size() const { return high - low + 1; }
};

// Moves the pivot, first at low, to its final place in [low, high] and returns that place. A
// right pass looks from the right end for the first key below the pivot and swaps it over, so
// the pivot stands at the right; a left pass looks from the left end for the first key above
// it and swaps it back. The passes repeat until neither moves anything.
int Partition(std::span<SortEntry> entries, int low, int high) {
    auto key = [&](int i) { return std::string_view(entries[static_cast<std::size_t>(i)].key); };
    auto swap = [&](int a, int b) {
        std::swap(entries[static_cast<std::size_t>(a)], entries[static_cast<std::size_t>(b)]);
    };
    int left = low;
    int right = high;
    for (;;) {
        bool moved = false;
        int j = right;
        while (j > left && !(key(j) < key(left)))
            --j;
        if (j > left) {
            swap(left, j);
            right = j;
            moved = true;
        } else {
            right = left;
        }
        j = left;
        while (j < right && !(key(j) > key(right)))
            ++j;
        if (j < right) {
            swap(right, j);
            left = j;
            moved = true;
        } else {
            left = right;
        }
        if (!moved) return left;
    }
}

}  // namespace

void QuickSortSection(std::span<SortEntry> entries, bool keepFirst, const RangeObserver& observe) {
    int count = static_cast<int>(entries.size());
    if (count < 2) return;
    // The parts of a split never overlap, so the order in which they are sorted does not change
    // the result. Going on with the smaller part and leaving the larger one pending at least
    // halves the range at each level of pending parts: no more than log2(count) < 31 of them.
    std::array<Range, 32> pending;
    int depth = 0;
    Range range{keepFirst ? 1 : 0, count - 1};
    for (;;) {
        if (observe) observe(depth, range.low + 1, range.high + 1);
        int pivot = Partition(entries, range.low, range.high);
        if (pivot != range.low && pivot != range.high) {
            Range below{range.low, pivot - 1};
            Range above{pivot + 1, range.high};
            bool belowFirst = below.Size() < above.Size();
            pending[static_cast<std::size_t>(depth++)] = belowFirst ? above : below;
            range = belowFirst ? below : above;
        } else if (range.low == range.high) {
            if (depth == 0) return;
            range = pending[static_cast<std::size_t>(--depth)];
        } else if (pivot == range.high) {
            --range.high;
        } else {
            ++range.low;
        }
    }
}

}  // namespace kestrel
