/*
 * Holds QuickSortSection to one exact order, that of equal keys included, by comparing it with
 * LiteralSort, a plain second form of the same steps. Entries numbers the keys by their places, so
 * the record numbers show where each of several equal keys went. Fixed cases come first, then
 * sections of hard shapes, then random ones. The last test checks the comparison by key heads
 * against the byte by byte one defined here.
 */
#include "engine/quicksort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kestrel {
namespace {

// Bytes are compared as unsigned: where char is signed, 0xFF would otherwise be -1 and come before
// a blank. A key that is the start of another one is below it.
bool KeyBelow(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// The sort as the steps read, entries and range slots counted from 1, the right part of a split
// always taken next and a stack that grows as far as the steps take it.
struct LiteralSort {
    std::vector<SortEntry> result;
    std::size_t deepest = 0;  // the highest slot used

    LiteralSort(std::vector<SortEntry> entries, bool firstSection) {
        int n = static_cast<int>(entries.size());
        // An unused entry 0 lets the steps count from 1; it is dropped again when the result is
        // copied.
        std::vector<SortEntry> a(1);
        a.insert(a.end(), entries.begin(), entries.end());
        auto key = [&](int i) -> const std::string& { return a[static_cast<std::size_t>(i)].key; };
        auto swap = [&](int i, int j) {
            std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
        };
        // Fewer than two entries must not enter the loop: a first section of one would start with
        // the range 2 to 1, whose low end would rise for ever without the range being removed.
        if (n >= 2) {
            // In a first section entry 1 stays where it is, whatever its key.
            std::vector<int> low{firstSection ? 2 : 1};
            std::vector<int> high{n};
            int top = 0;
            while (top >= 0) {
                auto t = static_cast<std::size_t>(top);
                int r = high[t];
                int l = low[t];
                for (;;) {
                    bool rightMoved = false;
                    // The key being placed is at l here. The scan from the right finds a key
                    // strictly below it and swaps the two, which moves the placed key to r; equal
                    // keys are passed over.
                    for (int j = r; j >= l + 1; --j) {
                        if (KeyBelow(key(j), key(l))) {
                            swap(l, j);
                            r = j;
                            rightMoved = true;
                            break;
                        }
                    }
                    if (!rightMoved) r = l;
                    bool leftMoved = false;
                    // Now the placed key is at r, and the scan from the left looks for a key
                    // strictly above it. After a swap it is at l again, ready for the next round.
                    for (int j = l; j <= r - 1; ++j) {
                        if (KeyBelow(key(r), key(j))) {
                            swap(r, j);
                            l = j;
                            leftMoved = true;
                            break;
                        }
                    }
                    if (!leftMoved) l = r;
                    if (!rightMoved && !leftMoved) break;
                }
                int p = l;
                // The placed key is final at p with entries on both sides. For the range 1 to 9
                // and p = 4, this slot keeps 1 to 3 and the next one gets 5 to 9, which is sorted
                // first.
                if (high[t] != p && low[t] != p) {
                    int oldHigh = high[t];
                    high[t] = p - 1;
                    ++top;
                    low.resize(t + 2);
                    high.resize(t + 2);
                    low[t + 1] = p + 1;
                    high[t + 1] = oldHigh;
                    deepest = std::max(deepest, t + 1);
                } else if (high[t] == low[t]) {
                    // A single entry is done. This case has to be tested before the next, because
                    // p is then both ends, and lowering the high end would leave a range that is
                    // never removed.
                    --top;
                } else if (high[t] == p) {
                    --high[t];
                } else {
                    ++low[t];
                }
            }
        }
        result.assign(a.begin() + 1, a.end());
    }
};

std::vector<SortEntry> Entries(const std::vector<std::string>& keys) {
    std::vector<SortEntry> entries;
    for (const std::string& key : keys)
        entries.push_back({key, static_cast<int>(entries.size()) + 1});
    return entries;
}

std::vector<SortEntry> Sorted(std::vector<SortEntry> entries, bool keepFirst) {
    QuickSortSection(entries, keepFirst);
    return entries;
}

std::vector<int> Records(const std::vector<SortEntry>& entries) {
    std::vector<int> records;
    for (const SortEntry& entry : entries)
        records.push_back(entry.record);
    return records;
}

TEST(QuickSortSection, GivesEqualKeysTheOrderOfItsSteps) {
    struct Case {
        std::vector<std::string> keys;
        bool keepFirst;
        std::vector<int> records;
    };
    // With B A B A the last A is swapped with the first B, giving records 4 2 3 1: equal keys do
    // not keep their order, and the cases fix the order they get. With keepFirst, B A stays
    // unsorted because only one entry is left to sort.
    const Case cases[] = {
        {{}, false, {}},
        {{"B"}, false, {1}},
        {{"B", "A"}, false, {2, 1}},
        {{"B", "A"}, true, {1, 2}},
        {{"B", "A", "B", "A"}, false, {4, 2, 3, 1}},
        {{"Z", "B", "A", "B", "A"}, true, {1, 5, 3, 4, 2}},
        {{"A", "A", "A"}, false, {1, 2, 3}},
        {{std::string("A\0", 2), "A", "B"}, false, {2, 1, 3}},
        {{"COUNTY  B", "COUNTY  A", "COUNTY  AB", "COUNTY"}, false, {4, 2, 3, 1}},
        // Character codes: two blanks before "F ", ":" (district 0) after "9", 0xFF last.
        {{"F W1", "\xFF", "  W:", "  W9", "  K1"}, false, {5, 4, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Records(Sorted(Entries(c.keys), c.keepFirst)), c.records)
            << ::testing::PrintToString(c.keys) << " keepFirst " << c.keepFirst;
    }
}

// Sections shaped to be hard: already sorted, reversed, neighbouring pairs swapped (which the
// steps answer with a pending range for every pair), all equal, rising then falling, sorted
// but for the last key, sorted in runs of equal keys, falling in runs of equal keys.
std::vector<std::vector<std::string>> AdversarialSections(int n) {
    // Adding 10000 gives all keys five digits, so that their order as text is their order as
    // numbers.
    auto key = [](int i) { return std::to_string(10000 + i); };
    std::vector<std::string> sorted, reversed, pairs, equal, tent, lastLow, runs, fallingRuns;
    for (int i = 0; i < n; ++i) {
        sorted.push_back(key(i));
        reversed.push_back(key(n - i));
        pairs.push_back(key(i % 2 == 0 ? i + 1 : i - 1));
        equal.push_back("SAME");
        // For 1000 entries this rises from 0 to 499 and falls from 500 to 1, so equal keys lie far
        // apart.
        tent.push_back(key(i < n / 2 ? i : n - i));
        lastLow.push_back(key(i + 1 < n ? i + 1 : 0));
        runs.push_back(key(i / 7));
        fallingRuns.push_back(key((n - i) / 7));
    }
    return {sorted, reversed, pairs, equal, tent, lastLow, runs, fallingRuns};
}

TEST(QuickSortSection, SortsAdversarialSectionsAsTheStepsDo) {
    for (bool keepFirst : {false, true}) {
        for (const auto& keys : AdversarialSections(1000)) {
            LiteralSort literal(Entries(keys), keepFirst);
            EXPECT_EQ(Sorted(Entries(keys), keepFirst), literal.result)
                << "keepFirst " << keepFirst << ", first keys " << keys[0] << " " << keys[1];
        }
    }
    // The swapped pairs need far more pending ranges than the 301 slots the steps were given.
    LiteralSort pairs(Entries(AdversarialSections(1000)[2]), false);
    // Each pair but the last leaves its lower key waiting in a slot while the rest goes to the
    // next, so 500 pairs reach slot 499. Slots count from 0 here, and 301 of them would end at
    // slot 300.
    EXPECT_GT(pairs.deepest, 300u);
}

TEST(QuickSortSection, SortsRandomSectionsWithManyEqualKeysAsTheStepsDo) {
    // The fixed seed gives the same sections on every run, so a failing round can be repeated.
    std::mt19937 random(20261220);
    for (int round = 0; round < 400; ++round) {
        int n = static_cast<int>(random() % 1001);
        // Even rounds draw from at most 4 characters and odd ones from at most 60. With two
        // choices for the last character that is at most 8 or 120 different keys for up to 1000
        // entries.
        int alphabet = 1 + static_cast<int>(random() % (round % 2 == 0 ? 4 : 60));
        // Short keys, or long ones that differ only after their first eight characters.
        std::string key = round % 3 == 0 ? std::string(2, ' ') : "COUNTY  " + std::string(4, ' ');
        std::vector<std::string> keys;
        for (int i = 0; i < n; ++i) {
            key[key.size() - 2] =
                static_cast<char>(0x20 + random() % static_cast<unsigned>(alphabet));
            // 0xE0 is negative where char is signed, but must still come after A.
            key.back() = static_cast<char>(random() % 2 == 0 ? 'A' : '\xE0');
            keys.push_back(key);
        }
        bool keepFirst = random() % 2 == 0;
        std::vector<SortEntry> sorted = Sorted(Entries(keys), keepFirst);
        ASSERT_EQ(sorted, LiteralSort(Entries(keys), keepFirst).result)
            << "round " << round << ", " << n << " entries";
        // The entry kept first may be above those after it and is left out of the check; an empty
        // section has none to step over.
        ASSERT_TRUE(std::is_sorted(
            sorted.begin() + (keepFirst && n > 0 ? 1 : 0), sorted.end(),
            [](const SortEntry& a, const SortEntry& b) { return KeyBelow(a.key, b.key); }));
    }
}

// Keys compared by their heads first order by character code, whatever their lengths and bytes.
TEST(KeyOrder, HeadsFirstGiveTheOrderOfStrings) {
    using namespace std::string_literals;
    // Among these are keys that differ only by a zero byte at the end, which the s suffix keeps in
    // the string, and two that agree in their first eleven characters.
    const std::string keys[] = {
        "",           "A",         "AB",           "AB\0"s,        "  1ABCWA",
        "  1ABCWA ",  "F 1ABCDL",  "198801151405", "198801151406", "19880115",
        "1988011514", "\xff\xfe"s, "\x7f",         "ABCDEFGH\0"s,  "ABCDEFGH"};
    for (const std::string& a : keys) {
        for (const std::string& b : keys) {
            // The qualified name is the function under test, the other the comparison defined
            // above. Every pair is tried both ways round, and each key with itself, where neither
            // is below.
            EXPECT_EQ(kestrel::KeyBelow(a, KeyHead(a), b, KeyHead(b)), KeyBelow(a, b))
                << a << " / " << b;
        }
    }
}

}  // namespace
}  // namespace kestrel
