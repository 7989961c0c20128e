#include "engine/tree_build.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "shared/data_files.hpp"
#include "shared/key_index.hpp"
#include "shared/sorted_list.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::KeyRow;

constexpr std::size_t kRecordLength = 13;

std::string List(const std::vector<int>& records) {
    return SortedListText(records, ListNumberForm::Plain);
}

// An old key file of records of 'x', to see which ones the build leaves alone.
std::string OldKeyFile(int records) {
    return std::string(static_cast<std::size_t>(records) * kRecordLength, 'x');
}

std::string KeyRecordOf(const std::string& keyFile, int record) {
    return keyFile.substr(static_cast<std::size_t>(record - 1) * kRecordLength, kRecordLength);
}

KeyRow RowOf(const std::string& keyFile, int record) {
    std::string bytes = KeyRecordOf(keyFile, record);
    auto link = [&](KeyLink which) {
        return static_cast<int>(ReadLink(bytes, which).value_or(-1));
    };
    return {record, link(KeyLink::Left), link(KeyLink::Right), link(KeyLink::Parent),
            ReadSide(bytes)};
}

KeyTreeBuild Build(RecordNumber recordCount, const std::vector<int>& list, std::string keyFile) {
    KeyTreeBuild build = BuildKeyTree(recordCount, List(list), std::move(keyFile));
    EXPECT_EQ(build.result, TreeBuildResult::Built) << build.message;
    return build;
}

TEST(TreeBuild, HangsSmallListsFromTheHeader) {
    struct Case {
        std::vector<int> list;
        std::vector<KeyRow> rows;  // the header's side is not set: x from the old file
    };
    const Case cases[] = {
        // The list 1, a, b, c, d with a = 7, b = 3, c = 9, d = 5.
        {{1, 7, 3, 9, 5},
         {{1, 0, 3, 0, 'x'},
          {3, 7, 9, 1, 'R'},
          {7, 0, 0, 3, 'L'},
          {9, 0, 5, 3, 'R'},
          {5, 0, 0, 9, 'R'}}},
        {{1}, {{1, 0, 0, 0, 'x'}}},
        // A range of two: the first is the node, the second its right child.
        {{1, 4, 2}, {{1, 0, 4, 0, 'x'}, {4, 0, 2, 1, 'R'}, {2, 0, 0, 4, 'R'}}},
        // A range of three: the middle one.
        {{1, 4, 2, 3},
         {{1, 0, 2, 0, 'x'}, {2, 4, 3, 1, 'R'}, {4, 0, 0, 2, 'L'}, {3, 0, 0, 2, 'R'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.list));
        KeyTreeBuild build = Build(9, c.list, OldKeyFile(9));
        ASSERT_EQ(build.keyFile.size(), 9 * kRecordLength);
        for (int record = 1; record <= 9; ++record) {
            auto row = std::find_if(c.rows.begin(), c.rows.end(),
                                    [&](const KeyRow& r) { return r.record == record; });
            if (row == c.rows.end()) {
                EXPECT_EQ(KeyRecordOf(build.keyFile, record), std::string(13, 'x')) << record;
            } else {
                EXPECT_EQ(RowOf(build.keyFile, record), *row) << record;
            }
        }
    }
    // Links of four characters, right-aligned behind blanks.
    EXPECT_EQ(KeyRecordOf(Build(9, {1, 7, 3, 9, 5}, OldKeyFile(9)).keyFile, 3), "   7   9   1R");
    KeyTreeBuild wide = Build(1234, {1, 1234, 12}, "");
    EXPECT_EQ(KeyRecordOf(wide.keyFile, 1234), "   0  12   1R");
    EXPECT_EQ(KeyRecordOf(wide.keyFile, 12), "   0   01234R");
    EXPECT_EQ(KeyRecordOf(wide.keyFile, 2), std::string(13, '\0'));
}

TEST(TreeBuild, WritesNoKeyRecordForAnEmptyList) {
    EXPECT_EQ(Build(9, {}, OldKeyFile(9)).keyFile, OldKeyFile(9));
    EXPECT_EQ(Build(0, {}, "").keyFile, "");
}

// Walks the key file from the header by its links, checking that every child names its parent
// and side, and gives the records in key order.
std::vector<int> InOrder(const std::string& keyFile, int node, int parent, char side) {
    if (node == 0) return {};
    KeyRow row = RowOf(keyFile, node);
    EXPECT_EQ(row.parent, parent) << node;
    EXPECT_EQ(row.side, side) << node;
    std::vector<int> order = InOrder(keyFile, row.left, node, 'L');
    order.push_back(node);
    std::vector<int> right = InOrder(keyFile, row.right, node, 'R');
    order.insert(order.end(), right.begin(), right.end());
    return order;
}

TEST(TreeBuild, BuildsTheBalancedTreeOfALargeList) {
    // Every fifth record is not listed (a deleted entry) and keeps its old bytes.
    std::vector<int> records(9998);
    std::iota(records.begin(), records.end(), 2);
    std::shuffle(records.begin(), records.end(), std::mt19937(11));
    std::erase_if(records, [](int r) { return r % 5 == 0; });
    std::vector<int> list{1};
    list.insert(list.end(), records.begin(), records.end());

    std::vector<int> levels;
    KeyTreeBuild build = BuildKeyTree(9999, List(list), OldKeyFile(9999),
                                      [&](int level) { levels.push_back(level); });
    ASSERT_EQ(build.result, TreeBuildResult::Built);
    KeyRow header = RowOf(build.keyFile, 1);
    EXPECT_EQ(header.left, 0);
    EXPECT_EQ(header.parent, 0);
    EXPECT_EQ(InOrder(build.keyFile, header.right, 1, 'R'), records);
    for (const KeyRow& expected : testing::BalancedTree(records)) {
        if (expected.record != 1) {
            ASSERT_EQ(RowOf(build.keyFile, expected.record), expected);
        }
    }
    for (int r = 5; r <= 9999; r += 5)
        ASSERT_EQ(KeyRecordOf(build.keyFile, r), std::string(13, 'x')) << r;
    EXPECT_EQ(build.deepestLevel, 13);
    EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), 13);

    std::vector<int> full(9998);
    std::iota(full.begin(), full.end(), 2);
    full.insert(full.begin(), 1);
    EXPECT_EQ(Build(9999, full, "").deepestLevel, 14);
}

TEST(TreeBuild, RefusesWhatItCannotBuild) {
    struct Case {
        RecordNumber recordCount;
        std::optional<std::string> list;
        TreeBuildResult result;
        std::string message;
    };
    const Case cases[] = {
        {1000001, List({1, 2}), TreeBuildResult::TooManyRecords,
         "Cannot sort 1000001 records: an index holds 1000000 at most"},
        {1200000, List({1, 2}), TreeBuildResult::TooManyRecords,
         "Cannot sort 1200000 records: an index holds 1000000 at most"},
        {9, std::nullopt, TreeBuildResult::ListUnusable,
         "QXALPHA.KEY is missing or cannot be read"},
        {9, " 1 \r\n 2 \r\n", TreeBuildResult::ListUnusable,
         "QXALPHA.KEY has no end mark: the list is incomplete"},
        {3, List({1, 2, 4}), TreeBuildResult::ListUnusable,
         "QXALPHA.KEY line 3: a record outside 1 to 3"},
    };
    for (const Case& c : cases) {
        KeyTreeBuild build = BuildKeyTree(
            c.recordCount, c.list ? std::optional<std::string_view>(*c.list) : std::nullopt,
            OldKeyFile(3));
        EXPECT_EQ(build.result, c.result) << c.message;
        EXPECT_EQ(build.message, c.message);
        EXPECT_TRUE(build.keyFile.empty());
    }
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

// Past what narrow links name (a logbook of 20,000 contacts) the build writes the wide form:
// records of 23 bytes, the header's mark and every node's balance; a list that fits again gets
// the narrow form back, byte for byte as a build over no old key file writes it.
TEST(TreeBuild, WritesTheWideFormPastNarrowLinksAndTheNarrowOneWhenTheListFitsAgain) {
    std::vector<int> records(20000);
    std::iota(records.begin(), records.end(), 2);
    std::shuffle(records.begin(), records.end(), std::mt19937(5));
    std::vector<int> list{1};
    list.insert(list.end(), records.begin(), records.end());
    KeyTreeBuild wide = Build(20001, list, OldKeyFile(9999));
    EXPECT_EQ(wide.format, kWideKeyFileFormat);
    EXPECT_TRUE(wide.widened);
    ASSERT_EQ(wide.keyFile.size(), 20001u * 23);
    EXPECT_EQ(KeyFileFormOf(wide.keyFile, wide.keyFile.size()), kWideKeyFileFormat);
    const int root = list[10000];  // the lower middle of entries 2 to 20001
    EXPECT_EQ(wide.keyFile.substr(0, 23),
              "WIDEKEY" + DecimalText(root, 7) + "      0" + std::string(2, '\0'));
    std::vector<int> order;
    EXPECT_EQ(testing::WideTreeLevels(wide.keyFile, order), 15);
    EXPECT_EQ(order, records);
    EXPECT_EQ(wide.deepestLevel, 15);

    std::erase_if(list, [](int r) { return r > 9999; });
    KeyTreeBuild narrow = Build(9999, list, wide.keyFile);
    EXPECT_EQ(narrow.format, kKeyFileFormat);
    EXPECT_FALSE(narrow.widened);
    EXPECT_EQ(narrow.keyFile, Build(9999, list, "").keyFile);
    EXPECT_EQ(narrow.keyFile.size(), 9999u * 13);
}

}  // namespace
}  // namespace kestrel
