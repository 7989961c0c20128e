#include "engine/quicksort.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel {

namespace {

constexpr std::size_t kHeadBytes = 8;

struct Range {
    int low;
    int high;
    int Size() const { return high - low + 1; }
};

// An entry as the sort moves it: the KeyHead of its key, so that most comparisons are one of
// two integers, and where the entry stood.
struct Item {
    std::uint64_t head;
    std::uint32_t index;
};

class SectionItems {
public:
    explicit SectionItems(std::span<SortEntry> entries) : entries_(entries) {
        items_.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            items_.push_back({KeyHead(entries[i].key), static_cast<std::uint32_t>(i)});
    }

    // Moves the pivot, first at low, to its final place in [low, high] and returns that place.
    // A right pass looks from the right end for the first key below the pivot and swaps it
    // over, so the pivot stands at the right; a left pass looks from the left end for the first
    // key above it and swaps it back. The passes repeat until neither moves anything.
    int Partition(int low, int high) {
        int left = low;
        int right = high;
        for (;;) {
            bool moved = false;
            int j = right;
            while (j > left && !Below(j, left))
                --j;
            if (j > left) {
                Swap(left, j);
                right = j;
                moved = true;
            } else {
                right = left;
            }
            j = left;
            while (j < right && !Below(right, j))
                ++j;
            if (j < right) {
                Swap(right, j);
                left = j;
                moved = true;
            } else {
                left = right;
            }
            if (!moved) return left;
        }
    }

    // Whether the keys of [low, high] never fall. The steps leave such a range as it is: its
    // first key is never above another, so each pass moves nothing and the range only shrinks.
    bool InOrder(int low, int high) const {
        for (int i = low; i < high; ++i) {
            if (Below(i + 1, i)) return false;
        }
        return true;
    }

    // Whether the keys of [low, high] never rise.
    bool Falling(int low, int high) const {
        for (int i = low; i < high; ++i) {
            if (Below(i, i + 1)) return false;
        }
        return true;
    }

    // What the steps make of a range whose keys never rise: the first key, the highest, is
    // swapped with the last, the lowest; the pivot ends at the high end, the lowest key then at
    // the low end, and the steps go on with the keys between. Once the two ends are equal, so
    // is everything between them, and that stays as it is.
    void TurnFalling(int low, int high) {
        for (; low < high && Below(high, low); ++low, --high)
            Swap(low, high);
    }

    // Puts the entries in the order the items have reached.
    void Arrange() {
        std::vector<SortEntry> ordered;
        ordered.reserve(items_.size());
        for (const Item& item : items_)
            ordered.push_back(std::move(entries_[item.index]));
        std::move(ordered.begin(), ordered.end(), entries_.begin());
    }

private:
    // Whether the key of item a sorts below that of item b, by character code.
    bool Below(int a, int b) const {
        const Item& x = items_[static_cast<std::size_t>(a)];
        const Item& y = items_[static_cast<std::size_t>(b)];
        return KeyBelow(entries_[x.index].key, x.head, entries_[y.index].key, y.head);
    }

    void Swap(int a, int b) {
        std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
    }

    std::span<SortEntry> entries_;
    std::vector<Item> items_;
};

}  // namespace

std::uint64_t KeyHead(std::string_view key) {
    std::uint64_t head = 0;
    for (std::size_t b = 0; b < kHeadBytes; ++b)
        head = head << 8 | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
    return head;
}

bool KeyBelow(std::string_view a, std::uint64_t aHead, std::string_view b, std::uint64_t bHead) {
    if (aHead != bHead) return aHead < bHead;
    // The heads agree, zeros standing in for missing bytes: what follows them decides, and then
    // the shorter key comes first.
    if (a.size() > kHeadBytes || b.size() > kHeadBytes) {
        std::string_view aRest = a.substr(std::min(kHeadBytes, a.size()));
        std::string_view bRest = b.substr(std::min(kHeadBytes, b.size()));
        if (int rest = aRest.compare(bRest); rest != 0) return rest < 0;
    }
    return a.size() < b.size();
}

void QuickSortSection(std::span<SortEntry> entries, bool keepFirst, const RangeObserver& observe) {
    int count = static_cast<int>(entries.size());
    if (count < 2) return;
    SectionItems section(entries);
    // The parts of a split never overlap, so the order in which they are sorted does not change
    // the result. Going on with the smaller part and leaving the larger one pending at least
    // halves the range at each level of pending parts: no more than log2(count) < 31 of them.
    std::array<Range, 32> pending;
    int depth = 0;
    Range range{keepFirst ? 1 : 0, count - 1};
    for (;;) {
        if (observe) observe(depth, range.low + 1, range.high + 1);
        // A range of one entry is done; so is one in order, which the steps would only shrink
        // entry by entry, moving nothing. One in falling order is done in a single sweep.
        bool inOrder = section.InOrder(range.low, range.high);
        if (!inOrder && section.Falling(range.low, range.high)) {
            section.TurnFalling(range.low, range.high);
            inOrder = true;
        }
        if (inOrder) {
            if (depth == 0) break;
            range = pending[static_cast<std::size_t>(--depth)];
            continue;
        }
        int pivot = section.Partition(range.low, range.high);
        if (pivot != range.low && pivot != range.high) {
            Range below{range.low, pivot - 1};
            Range above{pivot + 1, range.high};
            bool belowFirst = below.Size() < above.Size();
            pending[static_cast<std::size_t>(depth++)] = belowFirst ? above : below;
            range = belowFirst ? below : above;
        } else if (pivot == range.high) {
            --range.high;
        } else {
            ++range.low;
        }
    }
    section.Arrange();
}

}  // namespace kestrel
