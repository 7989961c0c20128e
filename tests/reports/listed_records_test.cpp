/*
 * Checks that ListedRecords, which reads a list of record numbers through a window, gives back for
 * each place the same bytes as the file itself. Both tests go the same way: ask Holds, call Read
 * only for a place not held, then compare Held with the record the fixture fetches by its number.
 * The first varies the order and the window size, the second counts the reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io_counters.hpp"
#include "reports/listed_records.hpp"
#include "shared/data_files.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

// A contact file of 700 records, so that its blocks of 256 records are three; each contact
// named by its record number.
class ListedRecordsTest : public testing::RoutineTest {
protected:
    ListedRecordsTest() {
        std::vector<testing::Contact> contacts;
        // Contacts start at 2 because record 1 is the file's default record; with it the file has
        // 700.
        for (int r = 2; r <= 700; ++r)
            contacts.push_back({.call = "W" + std::to_string(r)});
        files.WriteContacts(contacts);
        OpenDataFile(ctx, kContactFile);
    }

    std::string Expected(int record) const {
        return files.Record("HCONTACT.DAT", contact_record::kLength, record);
    }
};

TEST_F(ListedRecordsTest, EveryPlaceOfTheListGivesItsRecordWhateverTheWindowAndTheOrder) {
    const std::vector<std::vector<int>> lists = {
        {1, 2, 3, 700},
        {1, 700, 256, 257, 2, 513, 512, 5, 699},  // back and forth across the blocks
        {1, 650, 3, 300, 600, 20, 257},
    };
    for (std::size_t window :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, ListedRecords::kWindow}) {
        for (const std::vector<int>& list : lists) {
            ListedRecords listed(ctx, list, window);
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (!listed.Holds(i)) listed.Read(i);
                EXPECT_EQ(listed.Held(i), Expected(list[i]))
                    << "window " << window << ", place " << i << ", record " << list[i];
            }
        }
    }
}

TEST_F(ListedRecordsTest, AListInRecordOrderReadsEachRecordOnceInBlocks) {
    std::vector<int> list;
    for (int r = 1; r <= 700; ++r)
        list.push_back(r);
    // Both counters are taken before the list is opened, since the checks below are on
    // differences: 700 records in windows of 100 may take at most 7 reads.
    const std::uint64_t records = ctx.files.recordsRead;
    const std::uint64_t calls = FileCounters().reads;
    ListedRecords listed(ctx, list, 100);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!listed.Holds(i)) listed.Read(i);
        ASSERT_EQ(listed.Held(i), Expected(list[i]));
    }
    EXPECT_EQ(ctx.files.recordsRead - records, 700u);
    EXPECT_LE(FileCounters().reads - calls, 7u) << "a read for each window of 100 records";
}

}  // namespace
}  // namespace kestrel
