/*
 * Drives the record files as the routines do: a selector in the block picks the file, OpenDataFile
 * opens it under the data path, and ReadRecord and WriteRecord move one record between the file
 * and that selector's buffer. For writes, what reached the file is read back through the fixture,
 * not the buffer. The last tests need no open file: they check the field helpers, the empty-record
 * test and the names of the files replaced whole.
 */
#include "shared/data_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/file_error.hpp"
#include "platform/file_replace.hpp"
#include "platform/io_counters.hpp"
#include "shared/key_index.hpp"
#include "shared/rebuild_request.hpp"
#include "support/allocation_count.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::Contact;

class DataFiles : public testing::RoutineTest {
protected:
    DataFiles() : RoutineTest("B") {}

    void Open(int selector) {
        ctx.st.fileSelector = static_cast<std::int16_t>(selector);
        OpenDataFile(ctx);
    }
};

TEST_F(DataFiles, CountsWholeRecordsAndKeepsACountAlreadySet) {
    // The slot of 3 stays; 0, NAN, -2, 2.5 and 1e300 are not taken as a count, and the file's
    // length decides. 1375 bytes at 255 a record are five whole records and 100 bytes over, so 5.
    struct Case {
        std::size_t bytes;
        double slot;
        double count;
    } cases[] = {
        {255 * 5, 0, 5},
        {255 * 5 + 100, 0, 5},  // a part record is not counted
        {100, 0, 0},
        {255 * 5, 3, 3},  // a count already set is kept even though the file has
                          // grown
        {255 * 5, NAN, 5},
        {255 * 5, -2, 5},
        {255 * 5, 2.5, 5},
        {255 * 5, 1e300, 5},
    };
    for (const Case& c : cases) {
        files.Write("HCONTACT.DAT", std::string(c.bytes, 'x'));
        Open(kContactFile);
        ctx.st.recordCount[kContactFile] = c.slot;
        CountRecords(ctx);
        EXPECT_EQ(ctx.st.recordCount[kContactFile], c.count) << c.bytes << " " << c.slot;
    }
}

TEST_F(DataFiles, OpensEachDataFileByItsSelectorUnderTheDataPath) {
    std::filesystem::path driveB = harness.folder.Path() / "drive-B";
    Context& onB = ctx;
    onB.st.dataPath = "B:";
    struct Case {
        int selector;
        const char* name;
        std::size_t recordLength;
    } cases[] = {{1, "HCONTACT.DAT", 255}, {2, "KWOWNER.DAT", 255}, {4, "hmcounty.DAT", 81}};
    for (const Case& c : cases) {
        onB.st.fileSelector = static_cast<std::int16_t>(c.selector);
        OpenDataFile(onB);
        EXPECT_TRUE(std::filesystem::exists(driveB / c.name)) << c.name;
        EXPECT_EQ(RecordBuffer(onB, c.selector).size(), c.recordLength);
        EXPECT_EQ(FileLength(onB, c.selector), 0u);
    }
    // These selectors open nothing here; the count of three directory entries below also shows
    // that no file was created for them.
    for (int selector : {3, 5, 0}) {
        onB.st.fileSelector = static_cast<std::int16_t>(selector);
        OpenDataFile(onB);
        EXPECT_FALSE(IsFileOpen(onB, selector)) << selector;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(driveB), {}), 3);
}

TEST_F(DataFiles, ReadsAndWritesRecordsThroughTheBuffer) {
    // The default record is number 1, so W8XYZ is record 2 and G3ABC record 3, the last.
    files.WriteContacts({{.call = "W8XYZ"}, {.call = "G3ABC"}});
    Open(kContactFile);
    ReadRecord(ctx, kContactFile, 3);
    EXPECT_EQ(RecordBuffer(ctx, kContactFile), testing::ContactRecord({.call = "G3ABC"}));

    RecordBuffer(ctx, kContactFile) = testing::ContactRecord({.call = "K1ABC"});
    // Record 5 starts at byte 1020 while the file ends at 765, so the 255 bytes of record 4 are
    // left between.
    WriteRecord(ctx, kContactFile, 5);
    EXPECT_EQ(FileLength(ctx, kContactFile), 255u * 5);
    EXPECT_EQ(files.Record("HCONTACT.DAT", 255, 5), testing::ContactRecord({.call = "K1ABC"}));
    EXPECT_EQ(files.Record("HCONTACT.DAT", 255, 4), std::string(255, '\0')) << "the gap";

    RecordBuffer(ctx, kContactFile).assign(255, 'j');
    ReadRecord(ctx, kContactFile, 9);
    EXPECT_EQ(RecordBuffer(ctx, kContactFile), std::string(255, '\0')) << "past the end: NULs";
}

TEST_F(DataFiles, RecordNumbersThatNameNoRecordReadNothingAndWriteNothing) {
    files.WriteContacts({{.call = "W8XYZ"}});
    Open(kContactFile);
    std::string before = files.Read("HCONTACT.DAT");
    // Numbers the block holds that are not whole record numbers come to the files as none.
    const RecordNumber bad[] = {0,
                                -1,
                                RecordNumberOf(2.5),
                                RecordNumberOf(NAN),
                                RecordNumberOf(INFINITY),
                                RecordNumberOf(1e300),
                                9'000'000,
                                std::numeric_limits<RecordNumber>::max()};
    // The last two are whole numbers all the same: record 9,000,000 would end at byte
    // 2,295,000,000, beyond a signed 32-bit offset, and the largest number times 255 overflows its
    // own type. A read gives NULs, but a write throws, so a caller cannot take a lost record for a
    // saved one.
    for (RecordNumber r : bad) {
        RecordBuffer(ctx, kContactFile).assign(255, 'j');
        ReadRecord(ctx, kContactFile, r);
        EXPECT_EQ(RecordBuffer(ctx, kContactFile), std::string(255, '\0')) << r;
        EXPECT_THROW(WriteRecord(ctx, kContactFile, r), FileError) << r;
    }
    EXPECT_EQ(files.Read("HCONTACT.DAT"), before);
}

TEST_F(DataFiles, ClosingOrReopeningAFileForcesItsWritesOut) {
    Open(kContactFile);
    Open(kSetupFile);
    WriteRecord(ctx, kContactFile, 1);
    WriteRecord(ctx, kSetupFile, 1);
    // Taken after both writes, so only what opening and closing force out is counted from here.
    std::uint64_t syncs = FileCounters().syncs;
    Open(kContactFile);
    EXPECT_TRUE(IsFileOpen(ctx, kContactFile));
    EXPECT_EQ(FileCounters().syncs, syncs + 1) << "the earlier handle";
    CloseFile(ctx, kContactFile);
    EXPECT_FALSE(IsFileOpen(ctx, kContactFile));
    CloseFile(ctx, kContactFile);
    EXPECT_EQ(FileCounters().syncs, syncs + 1) << "nothing written since, and a closed file";
    // The set-up file still has its write of record 1 to force out; that is the second sync.
    CloseAll(ctx);
    EXPECT_FALSE(IsFileOpen(ctx, kSetupFile));
    EXPECT_EQ(FileCounters().syncs, syncs + 2);
    // The file holds a record by now; 0 is the length given for a selector that is closed.
    EXPECT_EQ(FileLength(ctx, kSetupFile), 0u);
}

TEST(RecordFields, NumbersAndTextsAtFixedPositions) {
    EXPECT_EQ(TwoDigitNumber(1), "01");
    EXPECT_EQ(TwoDigitNumber(4), "04");
    EXPECT_EQ(TwoDigitNumber(13), "13");

    EXPECT_EQ(DecimalText(8, 2), " 8");
    EXPECT_EQ(DecimalText(5, 3), "  5");
    EXPECT_EQ(DecimalText(7, 4), "   7");
    EXPECT_EQ(DecimalText(123, 4), " 123");
    EXPECT_EQ(DecimalText(1234, 4), "1234");

    std::string record = "abcdefgh";
    PutField(record, 3, 4, "XY");
    EXPECT_EQ(record, "abXY  gh") << "padded with blanks";
    // Positions count from 1, so this field covers 7 to 11 of a record of 8: two characters fit,
    // and the record does not grow.
    PutField(record, 7, 5, "12345");
    EXPECT_EQ(record, "abXY  12") << "cut at the end of the record";
    // The first Q falls on position 0 and is lost; the second still lands on position 1, as the
    // text is not shifted.
    PutField(record, 0, 2, "QQ");
    EXPECT_EQ(record, "QbXY  12") << "position 0 lies outside";
    EXPECT_EQ(FieldText(record, 7, 4), "12  ");
    EXPECT_EQ(FieldText(record, -3, 2), "  ");
}

TEST(RecordFields, EmptyRecordsAreThoseFreeForReuse) {
    // A blank call frees the record even though a name is still in it.
    EXPECT_TRUE(IsEmptyRecord(kContactFile, testing::ContactRecord({.name = "Kept name"})));
    EXPECT_TRUE(IsEmptyRecord(kContactFile, std::string(255, '\0')));
    EXPECT_FALSE(IsEmptyRecord(kContactFile, testing::ContactRecord({.call = "W1AW"})));
    const FieldSpan beforeKey{1, county_record::kKey.position - 1};
    EXPECT_TRUE(IsEmptyRecord(kCountyFile,
                              testing::RecordWith(county_record::kLength, {{beforeKey, "CA"}})));
    const std::string county =
        testing::RecordWith(county_record::kLength, {{county_record::kKey, "ALAMEDA"}});
    EXPECT_FALSE(IsEmptyRecord(kCountyFile, county));
    // A record cut short (the end of a file): what is missing reads as blanks.
    EXPECT_FALSE(IsEmptyRecord(kCountyFile, std::string_view(county).substr(0, 17)));
    // The key starts at position 17: with 17 characters its first A is still there, with 16
    // nothing of it is.
    EXPECT_TRUE(IsEmptyRecord(kCountyFile, std::string_view(county).substr(0, 16)));
    EXPECT_TRUE(IsEmptyRecord(kContactFile, ""));
}

// A walk over a file judges every record: without a copy of the record or of its field.
TEST(RecordFields, AnEmptyRecordIsFoundWithoutAnAllocation) {
    const std::string county =
        testing::RecordWith(county_record::kLength, {{county_record::kKey, "ALAMEDA"}});
    const std::string contact = testing::ContactRecord({.call = "W1AW"});
    // Both records are built before this point, so that their own allocations are not counted.
    const std::uint64_t before = testing::AllocationsSoFar();
    // The contact is judged only if the county record is found not empty, so the EXPECT_FALSE
    // below also shows that both were looked at.
    const bool empty = IsEmptyRecord(kCountyFile, county) || IsEmptyRecord(kContactFile, contact);
    const std::uint64_t made = testing::AllocationsSoFar() - before;
    EXPECT_FALSE(empty);
    EXPECT_EQ(made, 0u);
}

// Every file the routines replace whole is one whose leftovers a start removes.
TEST(ReplacedWhole, NamesEveryFileTheRoutinesReplaceWhole) {
    // Written out by hand: a file that a routine newly replaces whole has to be added here too, or
    // the loop does not look for it. A name that only kReplacedWhole holds goes unnoticed.
    const std::string_view replaced[] = {
        DataFileOf(kSetupFile)->name, DataFileOf(kContactFile)->name, KeyFileOf(kContactFile)->name,
        KeyFileOf(kCountyFile)->name, kRebuildMarkerName};
    for (std::string_view name : replaced)
        EXPECT_NE(std::find(kReplacedWhole.begin(), kReplacedWhole.end(), name),
                  kReplacedWhole.end())
            << name;
}

}  // namespace
}  // namespace kestrel
