#include "platform/record_file.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kestrel
