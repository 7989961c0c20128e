#include <gtest/gtest.h>

#include "platform/record_file.hpp"
#include "platform/text_items.hpp"
#include "platform/text_writer.hpp"
#include "support/fault_injection.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

std::string Bytes(const std::filesystem::path& path) {
    return ReadTextFile(path).value_or("");
}

// Three record writes, the sync of the file's close, the removal of an old text file, a text
// line written out and synced: seven events. Ended at the k-th, the child has made exactly the k -
// 1 before it.
TEST(FaultHook, TheKthWriteOrSyncEndsTheChildAndTheEarlierOnesAreMade) {
    testing::TempDir folder;
    auto recordPath = folder.Path() / "R.DAT";
    auto textPath = folder.Path() / "T.TXT";
    auto operation = [&] {
        RecordFile file = RecordFile::Open(recordPath, 2);
        file.Write(1, "aa");
        file.Write(2, "bb");
        file.Write(3, "cc");
        file.Close();
        TextFileWriter writer(textPath);
        writer.WriteLine("done");
        writer.Sync();
        writer.Close();
    };
    const std::string records[] = {"", "aa", "aabb", "aabbcc", "aabbcc", "aabbcc", "aabbcc"};
    const std::string lines[] = {"", "", "", "", "", "", "done\r\n"};
    std::uint64_t events = testing::FaultAtEveryEvent(
        [&] {
            std::filesystem::remove(recordPath);
            std::filesystem::remove(textPath);
        },
        operation,
        [&](std::uint64_t k) {
            ASSERT_LE(k, std::size(records));
            EXPECT_EQ(Bytes(recordPath), records[k - 1]) << k;
            EXPECT_EQ(Bytes(textPath), lines[k - 1]) << k;
        });
    EXPECT_EQ(events, 7u);
    EXPECT_EQ(Bytes(recordPath), "aabbcc");
    EXPECT_EQ(Bytes(textPath), "done\r\n");
}

}  // namespace
}  // namespace kestrel
