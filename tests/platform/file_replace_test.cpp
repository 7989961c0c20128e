#include "platform/file_replace.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "platform/text_items.hpp"
#include "support/fault_injection.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

class FileReplace : public ::testing::Test {
protected:
    fs::path Path() const { return folder.Path() / "HCONTACT.KEY"; }
    void WriteOld(std::string_view bytes) const {
        std::FILE* out = std::fopen(Path().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    testing::TempDir folder;
};

// The new bytes never go into the old file: a reader that had the old file open still reads
// it whole, and the name gives the new one, forced out with its folder.
TEST_F(FileReplace, PutsTheNewFileInPlaceOfTheOldAsAWhole) {
    WriteOld("the old key file, longer than the new one");
    ::chmod(Path().c_str(), 0640);
    int old = ::open(Path().c_str(), O_RDONLY);
    ASSERT_GE(old, 0);
    IoCounters before = FileCounters();
    EXPECT_TRUE(ReplaceFile(Path(), "new").Durable());
    EXPECT_EQ(ReadTextFile(Path()), "new");
    char bytes[64] = {};
    ssize_t got = ::pread(old, bytes, sizeof bytes, 0);
    ::close(old);
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
              "the old key file, longer than the new one");
    EXPECT_EQ(FileCounters().syncs - before.syncs, 2u) << "the file and its folder";
    EXPECT_EQ(fs::status(Path()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(ReplacementPath(Path())));
    EXPECT_EQ(ReplacementPath(Path()).filename(), "HCONTACT.KEY.kestrel-new");
}

TEST_F(FileReplace, CreatesAMissingFileAndOverwritesAReplacementLeftBehind) {
    {
        std::FILE* stale = std::fopen(ReplacementPath(Path()).c_str(), "wb");
        std::fputs("half of a key file from a run that was killed", stale);
        std::fclose(stale);
    }
    EXPECT_TRUE(ReplaceFile(Path(), std::string("\0\0\0", 3)).Durable());
    EXPECT_EQ(ReadTextFile(Path()), std::string("\0\0\0", 3));
    EXPECT_FALSE(fs::exists(ReplacementPath(Path())));
}

TEST_F(FileReplace, AFailureLeavesTheOldFileAsItWas) {
    WriteOld("old");
    // The replacement cannot be created where a folder of that name stands.
    fs::create_directory(ReplacementPath(Path()));
    fs::create_directory(ReplacementPath(Path()) / "in the way");
    EXPECT_THROW((void)ReplaceFile(Path(), "new"), FileError);
    EXPECT_EQ(ReadTextFile(Path()), "old");
}

// The new bytes handed over in pieces make the file; a producer that gives up on the way leaves
// the old file as it was and nothing beside it.
TEST_F(FileReplace, BytesMadeWhileWrittenReplaceTheFileOnlyWhenAllAreMade) {
    WriteOld("old");
    EXPECT_TRUE(ReplaceFileWith(Path(), [](const ReplacementSink& put) {
                    put("ne");
                    put("");
                    put(std::string(70000, 'w'));
                }).Durable());
    EXPECT_EQ(ReadTextFile(Path()), "ne" + std::string(70000, 'w'));
    EXPECT_THROW((void)ReplaceFileWith(Path(),
                                       [](const ReplacementSink& put) {
                                           put("half");
                                           throw std::runtime_error("no more contacts");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(ReadTextFile(Path()), "ne" + std::string(70000, 'w'));
    EXPECT_FALSE(fs::exists(ReplacementPath(Path())));
}

// A process killed while it replaces the file over and over leaves one whole version of it.
TEST_F(FileReplace, AKillAtAnyMomentLeavesTheOldFileOrTheNew) {
    const std::string first(130000, 'a');
    const std::string second(90000, 'b');
    WriteOld(first);
    for (int round = 0; round < 12; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                static_cast<void>(ReplaceFile(Path(), i % 2 == 0 ? second : first));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 + 700 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::string now = ReadTextFile(Path()).value_or("missing");
        ASSERT_TRUE(now == first || now == second) << "round " << round << ": " << now.size();
    }
}

TEST(ReplaceFile, CreatesAMissingFileAndReplacesALinkedOneWhereItIs) {
    testing::TempDir folder;
    const fs::path path = folder.Path() / "KWOWNER.DAT";
    EXPECT_TRUE(ReplaceFile(path, "first").Durable());
    EXPECT_EQ(ReadTextFile(path), "first") << "a file that was not there";
    ::chmod(path.c_str(), 0600);

    IoCounters before = FileCounters();
    EXPECT_TRUE(ReplaceFile(path, "second").Durable());
    EXPECT_EQ(ReadTextFile(path), "second");
    EXPECT_EQ(FileCounters().syncs, before.syncs + 2) << "the file and its folder";
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_FALSE(fs::exists(ReplacementPath(path)));

    const fs::path link = folder.Path() / "LINKED.DAT";
    fs::create_symlink(path, link);
    EXPECT_TRUE(ReplaceFile(link, "third").Durable());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadTextFile(path), "third");
}

TEST(ReplaceFile, AFolderInTheWayOrAMissingFolderLeavesEverythingAsItWas) {
    testing::TempDir folder;
    const fs::path path = folder.Path() / "KWOWNER.DAT";
    EXPECT_TRUE(ReplaceFile(path, "old").Durable());

    // The bytes cannot be written beside the file.
    fs::create_directory(ReplacementPath(path));
    EXPECT_THROW((void)ReplaceFile(path, "new"), FileError);
    EXPECT_EQ(ReadTextFile(path), "old");
    fs::remove(ReplacementPath(path));

    // They are written but cannot take the place of a folder: what was written goes again.
    const fs::path taken = folder.Path() / "TAKEN";
    fs::create_directories(taken / "inside");
    EXPECT_THROW((void)ReplaceFile(taken, "new"), FileError);
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
    EXPECT_FALSE(fs::exists(ReplacementPath(taken)));

    EXPECT_THROW((void)ReplaceFile(folder.Path() / "NO" / "FILE", "new"), FileError);
}

// A folder that cannot be forced out after the rename: the new file is in place and said to
// be, with the warning that a power cut may undo it.
TEST_F(FileReplace, AFolderThatCannotBeForcedOutIsToldWithTheNewFileInPlace) {
    WriteOld("old");
    Replaced replaced;
    {
        testing::FolderSyncFailure failing;
        replaced = ReplaceFile(Path(), "new");
    }
    EXPECT_FALSE(replaced.Durable());
    EXPECT_EQ(replaced.Notice(),
              "HCONTACT.KEY is saved, but its folder could not be forced out to the disk "
              "(Input/output error): a power cut may yet undo the change");
    EXPECT_EQ(ReadTextFile(Path()), "new");
    EXPECT_FALSE(fs::exists(ReplacementPath(Path())));
    EXPECT_EQ(ReplaceFile(Path(), "newer").Notice(), "") << "nothing to tell";
}

}  // namespace
}  // namespace kestrel
