/*
 * Checks TextFileWriter on real files: the line ends it writes, how it treats a file already
 * there, how it gathers lines, and when it throws FileError. Content is read back with
 * ReadTextFile once the writer is closed or gone, since lines may wait in memory until then.
 * System calls are measured as differences between two FileCounters snapshots.
 */
#include "platform/text_writer.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "platform/number_text.hpp"
#include "platform/text_items.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

// The test framework builds a new fixture for each test, so each has a folder of its own and
// starts without the file.
class TextWriter : public ::testing::Test {
protected:
    std::filesystem::path Path() const { return folder.Path() / "QXKEY01.key"; }
    testing::TempDir folder;
};

TEST_F(TextWriter, WritesLinesEndedByCarriageReturnAndLineFeedOverAnOldFile) {
    {
        TextFileWriter old(Path());
        old.WriteLine("a much longer file that was there before");
        old.Close();
    }
    TextFileWriter writer(Path());
    writer.WriteLine(NumberText(3) + " ");
    writer.WriteLine("\"  8XYZ W\"");
    writer.WriteLine("");
    writer.Close();
    EXPECT_EQ(ReadTextFile(Path()), " 3 \r\n\"  8XYZ W\"\r\n\r\n");

    std::string text = *ReadTextFile(Path());
    TextItemReader reader(text);
    EXPECT_EQ(reader.ReadNumber(), 3);
    EXPECT_EQ(reader.ReadString(), "  8XYZ W") << "the reader takes back what was written";
}

// The old file is removed, not emptied: a file system need not write out its bytes first, and
// a program that still has it open reads it whole.
TEST_F(TextWriter, AnOldFileIsReplacedByANewOneNotEmptied) {
    {
        TextFileWriter old(Path());
        old.WriteLine("the old list");
        old.Close();
    }
    // The descriptor stays bound to the file opened here, even after its name is given to another.
    // Had the writer emptied the file in place, the read below would find the new text.
    int held = ::open(Path().c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    TextFileWriter writer(Path());
    writer.WriteLine(" 0 ");
    writer.Close();
    char bytes[32] = {};
    ssize_t got = ::pread(held, bytes, sizeof bytes, 0);
    ::close(held);
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
              "the old list\r\n");
    EXPECT_EQ(ReadTextFile(Path()), " 0 \r\n");
}

TEST_F(TextWriter, AWholeWorkFileTakesAFewSystemCalls) {
    IoCounters before = FileCounters();
    TextFileWriter writer(Path());
    std::string expected;
    for (int record = 1; record <= 10000; ++record) {
        std::string line = "    " + NumberText(record) + " ";
        writer.WriteLine(line);
        expected += line + "\r\n";
    }
    writer.Sync();
    writer.Close();
    // The lines come to 118,894 bytes, so three writes are enough only if many lines are gathered
    // for each.
    EXPECT_LE(FileCounters().writes - before.writes, 3u);
    // Sync forces the file out, and the Close after it must not do so a second time.
    EXPECT_EQ(FileCounters().syncs - before.syncs, 1u);
    EXPECT_EQ(ReadTextFile(Path()), expected);
}

// No Close is called here: leaving the scope has to write out the gathered line.
TEST_F(TextWriter, LinesStillGatheredGoOutWhenTheWriterEnds) {
    {
        TextFileWriter writer(Path());
        writer.WriteLine(" 0 ");
    }
    EXPECT_EQ(ReadTextFile(Path()), " 0 \r\n");
}

TEST_F(TextWriter, AFileThatCannotBeMadeOrWrittenRaisesFileError) {
    EXPECT_THROW(TextFileWriter(folder.Path() / "no such folder" / "QXALPHA.KEY"), FileError);
    TextFileWriter writer(Path());
    writer.Close();
    // A closed writer refuses a line at once instead of gathering it for a file it can no longer
    // reach.
    EXPECT_THROW(writer.WriteLine("late"), FileError);
}

}  // namespace
}  // namespace kestrel
