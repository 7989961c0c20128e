#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/file_replace.hpp"
#include "platform/record_file.hpp"
#include "platform/text_items.hpp"
#include "platform/text_writer.hpp"
#include "support/fault_injection.hpp"
#include "support/power_cut.hpp"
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

std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = Bytes(entry.path());
    return files;
}

// A record written and synced and one more written; a file replaced (written, synced, renamed,
// its folder synced); a new file written and synced in a folder not synced again; a text file
// removed and written anew, unsynced; then a last write, where the power is cut. Cut before
// the folder's sync, the replacement's rename may be undone as well.
TEST(PowerCutModel, LeavesEachFileAsOfItsLastSyncAndTheFolderAsOfItsLastSync) {
    using Files = std::map<std::string, std::string>;
    const testing::PowerCut kill{"Crash", true, true};
    const testing::PowerCut& lossy = testing::kPowerCuts[0];
    const testing::PowerCut& namesKept = testing::kPowerCuts[1];
    const testing::PowerCut& writesKept = testing::kPowerCuts[2];
    const Files start{{"G.TXT", "gone"}, {"R.DAT", "00"}, {"T.TXT", "old"}};
    const struct {
        std::uint64_t k;
        const testing::PowerCut& cut;
        Files left;
    } cases[] = {
        {12, lossy, {{"G.TXT", "gone"}, {"R.DAT", "aa"}, {"T.TXT", "new"}}},
        {12, namesKept, {{"G.TXT", ""}, {"N.DAT", "nn"}, {"R.DAT", "aa"}, {"T.TXT", "new"}}},
        {12, writesKept, {{"G.TXT", "gone"}, {"R.DAT", "aabb"}, {"T.TXT", "new"}}},
        {12, kill, {{"G.TXT", "x\r\n"}, {"N.DAT", "nn"}, {"R.DAT", "aabb"}, {"T.TXT", "new"}}},
        {7, lossy, {{"G.TXT", "gone"}, {"R.DAT", "aa"}, {"T.TXT", "old"}}},
        {7, namesKept, {{"G.TXT", "gone"}, {"R.DAT", "aa"}, {"T.TXT", "new"}}},
        {7, writesKept, {{"G.TXT", "gone"}, {"R.DAT", "aabb"}, {"T.TXT", "old"}}},
        {2, lossy, {{"G.TXT", "gone"}, {"R.DAT", "00"}, {"T.TXT", "old"}}},
    };
    testing::TempDir folder;
    const auto path = [&](const char* name) { return folder.Path() / name; };
    for (const auto& [k, cut, left] : cases) {
        SCOPED_TRACE(std::string(cut.name) + " at event " + std::to_string(k));
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directory(folder.Path());
        for (const auto& [name, bytes] : start)
            std::ofstream(folder.Path() / name, std::ios::binary) << bytes;
        testing::PowerCutModel model(folder.Path(), cut);
        ASSERT_TRUE(testing::RunUntilFault(
            k,
            [&] {
                RecordFile records = RecordFile::Open(path("R.DAT"), 2);
                records.Write(1, "aa");
                records.Sync();
                records.Write(2, "bb");
                (void)ReplaceFile(path("T.TXT"), "new");
                RecordFile made = RecordFile::Open(path("N.DAT"), 2);
                made.Write(1, "nn");
                made.Close();
                TextFileWriter text(path("G.TXT"));
                text.WriteLine("x");
                text.Close();
                records.Write(3, "cc");
            },
            &model));
        EXPECT_EQ(FilesOf(folder.Path()), left);
    }
}

}  // namespace
}  // namespace kestrel
