#include "platform/record_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/io_counters.hpp"
#include "platform/text_items.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

// However a record file goes, closed or dropped, what was written through it is forced out to
// stable storage first.
TEST(RecordFile, ClosedOrDroppedItForcesItsWritesOut) {
    testing::TempDir folder;
    for (bool dropped : {false, true}) {
        IoCounters before = FileCounters();
        {
            RecordFile file = RecordFile::Open(folder.Path() / "F.DAT", 4);
            file.Write(1, "abcd");
            file.Write(3, "ef");
            EXPECT_EQ(FileCounters().unsyncedWrites, before.unsyncedWrites + 2);
            if (!dropped) file.Close();
        }
        EXPECT_EQ(FileCounters().unsyncedWrites, before.unsyncedWrites) << dropped;
        EXPECT_EQ(FileCounters().syncs, before.syncs + 1) << dropped;
        EXPECT_EQ(ReadTextFile(folder.Path() / "F.DAT"), std::string("abcd\0\0\0\0ef\0\0", 12));
    }
}

// Forcing out a file costs a sync only when something was written to it since the last one.
TEST(RecordFile, AFileWithNothingWrittenSinceItsLastSyncIsNotForcedOutAgain) {
    testing::TempDir folder;
    IoCounters before = FileCounters();
    RecordFile file = RecordFile::Open(folder.Path() / "F.DAT", 4);
    file.Sync();
    file.Write(1, "abcd");
    file.Sync();
    file.Sync();
    file.Close();
    EXPECT_EQ(FileCounters().syncs, before.syncs + 1);
}

TEST(RecordFile, AHandleMovedOnTakesItsWritesWithIt) {
    testing::TempDir folder;
    IoCounters before = FileCounters();
    RecordFile moved;
    {
        RecordFile file = RecordFile::Open(folder.Path() / "F.DAT", 4);
        file.Write(1, "abcd");
        moved = std::move(file);
    }
    EXPECT_EQ(FileCounters().syncs, before.syncs) << "the empty handle has nothing to force out";
    moved.Sync();
    EXPECT_EQ(FileCounters().unsyncedWrites, before.unsyncedWrites);
}

TEST(RecordFile, ReadsABlockOfRecordsInOneCallWithNulsPastTheEnd) {
    testing::TempDir folder;
    RecordFile file = RecordFile::Open(folder.Path() / "F.DAT", 3);
    for (int r = 1; r <= 5; ++r)
        file.Write(static_cast<std::uint64_t>(r), std::string(3, static_cast<char>('a' + r - 1)));
    std::string block;
    IoCounters before = FileCounters();
    file.ReadRecords(2, 3, block);
    EXPECT_EQ(block, "bbbcccddd");
    EXPECT_EQ(FileCounters().reads, before.reads + 1);
    file.ReadRecords(4, 4, block);
    EXPECT_EQ(block, std::string("dddeee\0\0\0\0\0\0", 12));
    file.ReadRecords(9, 2, block);
    EXPECT_EQ(block, std::string(6, '\0'));

    // A file cut short by another program since it was opened: what is gone reads as NULs,
    // not as the bytes the buffer held.
    ::truncate((folder.Path() / "F.DAT").c_str(), 7);
    block.assign(9, 'x');
    file.ReadRecords(2, 3, block);
    EXPECT_EQ(block, std::string("bbbc\0\0\0\0\0", 9));
}

// A file opened and read, never written, is closed without forcing it out.
TEST(RecordFile, AFileOnlyReadIsClosedWithoutASync) {
    testing::TempDir folder;
    RecordFile::Open(folder.Path() / "F.DAT", 4).Write(1, "abcd");
    IoCounters before = FileCounters();
    RecordFile file = RecordFile::Open(folder.Path() / "F.DAT", 4);
    std::string record;
    file.Read(1, record);
    file.Close();
    EXPECT_EQ(record, "abcd");
    EXPECT_EQ(FileCounters().syncs, before.syncs);
}

}  // namespace
}  // namespace kestrel
