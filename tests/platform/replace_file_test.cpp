/*
 * Checks that ReplaceFileWhole swaps the whole content of a file or, when it fails, throws
 * FileError and leaves what stood there. The new bytes go first to the name ReplacementPath gives,
 * so the tests look there for leftovers and block that name to force a failure. Syncs are counted
 * as a difference from a snapshot of FileCounters.
 */
#include "platform/replace_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "platform/text_items.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

TEST(ReplaceFileWhole, PutsTheBytesInPlaceForcedOutWithThePermissionsKept) {
    testing::TempDir folder;
    const fs::path path = folder.Path() / "KWOWNER.DAT";
    ReplaceFileWhole(path, "first");
    EXPECT_EQ(ReadTextFile(path), "first") << "a file that was not there";
    ::chmod(path.c_str(), 0600);

    IoCounters before = FileCounters();
    ReplaceFileWhole(path, "second");
    EXPECT_EQ(ReadTextFile(path), "second");
    EXPECT_EQ(FileCounters().syncs, before.syncs + 2) << "the file and its folder";
    // Mode 0600 is narrower than what a new file usually gets, so finding it here shows it was
    // carried over from the file replaced.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_FALSE(fs::exists(ReplacementPath(path)));

    const fs::path link = folder.Path() / "LINKED.DAT";
    fs::create_symlink(path, link);
    // Through a link the target is replaced. A rename over the link itself would leave a plain
    // file there and "second" in the target.
    ReplaceFileWhole(link, "third");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadTextFile(path), "third");
}

TEST(ReplaceFileWhole, AReplacementThatFailsLeavesTheFileAsItWas) {
    testing::TempDir folder;
    const fs::path path = folder.Path() / "KWOWNER.DAT";
    ReplaceFileWhole(path, "old");

    // The bytes cannot be written beside the file.
    fs::create_directory(ReplacementPath(path));
    EXPECT_THROW(ReplaceFileWhole(path, "new"), FileError);
    EXPECT_EQ(ReadTextFile(path), "old");
    fs::remove(ReplacementPath(path));

    // They are written but cannot take the place of a folder: what was written goes again.
    const fs::path taken = folder.Path() / "TAKEN";
    fs::create_directories(taken / "inside");
    EXPECT_THROW(ReplaceFileWhole(taken, "new"), FileError);
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
    EXPECT_FALSE(fs::exists(ReplacementPath(taken)));

    EXPECT_THROW(ReplaceFileWhole(folder.Path() / "NO" / "FILE", "new"), FileError);
}

}  // namespace
}  // namespace kestrel
