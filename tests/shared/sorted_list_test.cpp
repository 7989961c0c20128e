/*
 * Pins the text form of the sorted record list in both directions: the writer's exact bytes in
 * each number form, and what the reader accepts or refuses. Reading takes the text and the record
 * count, and gives either the records in list order or a fault text with no records. A 0 line ends
 * the list: the writer adds it itself, and the reader calls a list without it incomplete.
 */
#include "shared/sorted_list.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrel {
namespace {

TEST(SortedList, WritesEachNumberFormByteForByte) {
    const std::vector<int> records{1, 12, 345, 9999};
    // Columns right-aligns each number in seven places, so 12 gets five spaces before it. Plain
    // puts one space on each side whatever the length.
    EXPECT_EQ(SortedListText(records, ListNumberForm::Columns),
              "      1\r\n     12\r\n    345\r\n   9999\r\n      0\r\n");
    EXPECT_EQ(SortedListText(records, ListNumberForm::Plain),
              " 1 \r\n 12 \r\n 345 \r\n 9999 \r\n 0 \r\n");
    EXPECT_EQ(SortedListText(std::vector<RecordNumber>{}, ListNumberForm::Plain), " 0 \r\n");
}

TEST(SortedList, ReadsEitherNumberForm) {
    struct Case {
        std::string text;
        int recordCount;
        std::vector<int> records;
    };
    // Both forms, and a mix of paddings and line ends, read alike, and the last line needs no line
    // end. The order is kept as listed: 1, 5, 3 does not come back sorted.
    const Case cases[] = {
        {"      1\r\n      5\r\n      3\r\n      0\r\n", 5, {1, 5, 3}},
        {" 1 \r\n 5 \r\n 3 \r\n 0 \r\n", 5, {1, 5, 3}},
        {"1\n 5 \n      3\r\n0", 5, {1, 5, 3}},
        {"      0\r\n", 5, {}},
        {" 1 \r\n 0 \r\nwhatever follows the end mark", 5, {1}},
        {" 1 \r\n 9999 \r\n 0 \r\n", 10000, {1, 9999}},
    };
    for (const Case& c : cases) {
        SortedListReading list = ReadSortedList(c.text, c.recordCount);
        EXPECT_TRUE(list.Sound()) << ::testing::PrintToString(c.text) << ": " << list.fault;
        EXPECT_EQ(list.records, c.records) << ::testing::PrintToString(c.text);
    }
}

TEST(SortedList, RefusesAListItCannotTrust) {
    struct Case {
        std::optional<std::string> text;
        int recordCount;
        std::string fault;
    };
    // The upper bound is the record count of the case: 6 fails with 5 records, 10001 with 10000. A
    // number of 23 digits counts as out of range, not as unreadable.
    const Case cases[] = {
        {std::nullopt, 5, "QXALPHA.KEY is missing or cannot be read"},
        {"", 5, "QXALPHA.KEY is empty"},
        {" 1 \r\n 2 \r\n", 5, "QXALPHA.KEY has no end mark: the list is incomplete"},
        {" 1 \r\n 6 \r\n 0 \r\n", 5, "QXALPHA.KEY line 2: a record outside 1 to 5"},
        {" 1 \r\n-3\r\n 0 \r\n", 5, "QXALPHA.KEY line 2: a record outside 1 to 5"},
        {" 1 \r\n 99999999999999999999999 \r\n 0 \r\n", 5,
         "QXALPHA.KEY line 2: a record outside 1 to 5"},
        {" 1 \r\n 10001 \r\n 0 \r\n", 10000, "QXALPHA.KEY line 2: a record outside 1 to 10000"},
        {" 1 \r\n 3 \r\n 3 \r\n 0 \r\n", 5, "QXALPHA.KEY line 3: record 3 listed twice"},
        {" 1 \r\n 2.5 \r\n 0 \r\n", 5, "QXALPHA.KEY line 2: no record number"},
        {" 1 \r\nW1AW\r\n 0 \r\n", 5, "QXALPHA.KEY line 2: no record number"},
        {" 1 \r\n\r\n 0 \r\n", 5, "QXALPHA.KEY line 2: no record number"},
        {" 1  2 \r\n 0 \r\n", 5, "QXALPHA.KEY line 1: no record number"},
        {" 4 \r\n 1 \r\n 0 \r\n", 5, "QXALPHA.KEY does not begin with record 1"},
    };
    for (const Case& c : cases) {
        // The view borrows the string of the case, which outlives the call. A missing text stays
        // nullopt, because it has another fault than an empty one.
        SortedListReading list = ReadSortedList(
            c.text ? std::optional<std::string_view>(*c.text) : std::nullopt, c.recordCount);
        EXPECT_EQ(list.fault, c.fault) << ::testing::PrintToString(c.text);
        EXPECT_TRUE(list.records.empty()) << ::testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace kestrel
