#include "shared/deleted_list.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/io_counters.hpp"
#include "shared/binary_fields.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::Contact;

class DeletedList : public testing::RoutineTest {
protected:
    // A contact file of the default record and count - 1 contacts, of which the records in
    // deleted are blank; opened as kwdesk has it.
    void Logbook(int count, std::vector<int> deleted = {}) {
        std::vector<Contact> contacts;
        for (int r = 2; r <= count; ++r) {
            bool gone = std::find(deleted.begin(), deleted.end(), r) != deleted.end();
            contacts.push_back({.call = gone ? "" : "W" + std::to_string(r % 10) + "AA"});
        }
        files.WriteContacts(contacts);
        ctx.st.fileSelector = kContactFile;
        OpenDataFile(ctx);
    }

    // The number a new contact takes; the contact is written there, as a save does.
    RecordNumber Take(RecordNumber highest = 9999) {
        EXPECT_TRUE(TakeRecordNumber(ctx, highest));
        const RecordNumber number = RecordNumberOf(ctx.st.currentRecord[kContactFile]);
        RecordBuffer(ctx, kContactFile) = testing::ContactRecord({.call = "W0NEW"});
        WriteRecord(ctx, kContactFile, number);
        return number;
    }

    void Push(double r) {
        ctx.st.currentRecord[kContactFile] = r;
        EXPECT_TRUE(PushRecordNumber(ctx)) << r;
    }
};

TEST_F(DeletedList, ANewListCountsTheDefaultRecordAndHandsOutTheNextNumbers) {
    Logbook(1);
    ctx.st.recordCount[kContactFile] = 1;
    LoadDeletedList(ctx);
    EXPECT_EQ(files.Read("QXDELF01.DAT"), EncodeMbfDouble(1) + EncodeMbfDouble(2));
    EXPECT_EQ(Take(), 2);
    EXPECT_EQ(Take(), 3);
    EXPECT_EQ(ctx.st.recordCount[kContactFile], 3);
    EXPECT_EQ(files.ListValues(), (std::vector<double>{3, 2}));
    EXPECT_FALSE(IsFileOpen(ctx, kDeletedList));
}

TEST_F(DeletedList, TheLastNumberDeletedIsReusedFirst) {
    Logbook(6, {3, 5});
    files.WriteDeletedList(6, {});
    Push(5);
    Push(3);
    EXPECT_EQ(files.ListValues(), (std::vector<double>{6, 4, 5, 3}));
    EXPECT_EQ(Take(), 3);
    EXPECT_EQ(Take(), 5);
    EXPECT_EQ(Take(), 7);
    EXPECT_EQ(files.ListValues(), (std::vector<double>{7, 2, 5, 3}))
        << "the file keeps its length; T shrinks";
}

// Lists a crash, a disk fault or another program left behind: no loop, and never a number
// outside 2..N nor one whose record still holds a contact.
TEST_F(DeletedList, GarbageEntriesAreDroppedAndNeverHandedOut) {
    struct Case {
        const char* what;
        std::string list;
        double first, second;
    } cases[] = {
        {"top entry 1", testing::DeletedList(6, {5, 1}), 5, 7},
        {"entry beyond N", testing::DeletedList(6, {3, 40}), 3, 7},
        {"entry of 0 and a fraction", testing::DeletedList(6, {0, 3.5}), 7, 8},
        {"entry still holding a contact", testing::DeletedList(6, {5, 4}), 5, 7},
        {"top beyond the end of the file",
         EncodeMbfDouble(6) + EncodeMbfDouble(90) + EncodeMbfDouble(5), 5, 7},
        {"a huge top", EncodeMbfDouble(6) + EncodeMbfDouble(1e30) + EncodeMbfDouble(3), 3, 7},
        {"a fractional top", EncodeMbfDouble(6) + EncodeMbfDouble(3.7) + EncodeMbfDouble(5), 5, 7},
        {"a negative top", EncodeMbfDouble(6) + EncodeMbfDouble(-4) + EncodeMbfDouble(5), 7, 8},
        {"a negative count", testing::DeletedList(-6, {5}), 7, 8},
        {"a fractional count", testing::DeletedList(6.5, {5}), 7, 8},
        {"a huge count", testing::DeletedList(1e30, {5}), 7, 8},
        {"a list of one record", EncodeMbfDouble(6), 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Logbook(6, {3, 5});
        files.Write("QXDELF01.DAT", c.list);
        EXPECT_EQ(Take(), c.first);
        EXPECT_EQ(Take(), c.second);
    }
}

TEST_F(DeletedList, NumbersAboveTheHighestAreNeverHandedOut) {
    Logbook(3, {2});
    files.WriteDeletedList(3, {});
    std::string before = files.Read("QXDELF01.DAT");
    ctx.st.currentRecord[kContactFile] = 42;
    EXPECT_FALSE(TakeRecordNumber(ctx, 3));
    EXPECT_EQ(ctx.st.currentRecord[kContactFile], 42);
    EXPECT_EQ(files.Read("QXDELF01.DAT"), before);
    files.WriteDeletedList(3, {2});
    EXPECT_EQ(Take(3), 2) << "a reusable number is still given";
}

// A list that tells of more records than the contact file holds (a copy cut short, a write
// undone): the new record follows the file's last whole record, never leaving a hole of NULs,
// and no entry beyond the file is reused.
TEST_F(DeletedList, ANewRecordFollowsTheLastWholeRecordOfTheFile) {
    Logbook(6, {3});
    files.WriteDeletedList(9, {8});
    files.Write("HCONTACT.DAT", files.Read("HCONTACT.DAT") + std::string(100, ' '));
    OpenDataFile(ctx);
    EXPECT_EQ(Take(), 7);
    EXPECT_EQ(files.Read("HCONTACT.DAT").size(), 7u * 255) << "the part record overwritten";
    EXPECT_EQ(files.ListValues(), (std::vector<double>{7, 2, 8}));
}

// The numbers of many new records at once are those that one take after the other, each record
// written before the next take, would give: the list's reusable entries top first, a number
// the list names twice once, then the numbers after the last record, up to the highest.
TEST_F(DeletedList, ManyNumbersAreTakenAsOneTakeAfterTheOtherWouldTakeThem) {
    const std::string list = testing::DeletedList(8, {3, 4, 6, 3});
    Logbook(8, {3, 6});
    files.Write("QXDELF01.DAT", list);
    std::vector<RecordNumber> oneByOne;
    for (int i = 0; i < 4; ++i)
        oneByOne.push_back(Take());
    const std::string listAfter = files.Read("QXDELF01.DAT");
    EXPECT_EQ(oneByOne, (std::vector<RecordNumber>{3, 6, 9, 10}));

    Logbook(8, {3, 6});
    files.Write("QXDELF01.DAT", list);
    EXPECT_EQ(TakeRecordNumbers(ctx, 4, 9999), oneByOne);
    EXPECT_EQ(files.Read("QXDELF01.DAT"), listAfter);
    EXPECT_EQ(ctx.st.currentRecord[kContactFile], 10);
    EXPECT_EQ(ctx.st.recordCount[kContactFile], 10);
    EXPECT_FALSE(IsFileOpen(ctx, kDeletedList));

    Logbook(8, {3, 6});
    files.Write("QXDELF01.DAT", list);
    EXPECT_EQ(TakeRecordNumbers(ctx, 5, 9), (std::vector<RecordNumber>{3, 6, 9}))
        << "up to the highest";
    EXPECT_EQ(files.ListValues(), (std::vector<double>{9, 2, 3, 4, 6, 3}));
}

TEST_F(DeletedList, OnlyRecordNumbersOfContactsArePushed) {
    Logbook(4);
    files.WriteDeletedList(4, {});
    std::string before = files.Read("QXDELF01.DAT");
    for (double r : {1.0, 0.0, -2.0, 2.5, double(NAN)}) {
        ctx.st.currentRecord[kContactFile] = r;
        EXPECT_FALSE(PushRecordNumber(ctx)) << r;
    }
    EXPECT_EQ(files.Read("QXDELF01.DAT"), before);
}

TEST_F(DeletedList, ManyNumbersArePushedWithTheListForcedOutOnce) {
    Logbook(9, {2, 4, 7, 8});
    files.WriteDeletedList(9, {4});
    std::uint64_t syncs = FileCounters().syncs;
    const RecordNumber numbers[] = {2, 1, 7, RecordNumberOf(2.5), 8};
    EXPECT_EQ(PushRecordNumbers(ctx, numbers), 3u);
    EXPECT_EQ(FileCounters().syncs - syncs, 1u);
    EXPECT_EQ(files.ListValues(), (std::vector<double>{9, 6, 4, 2, 7, 8}));
    EXPECT_FALSE(IsFileOpen(ctx, kDeletedList));
    for (RecordNumber expected : {8, 7, 2, 4})
        EXPECT_EQ(Take(), expected);

    std::string before = files.Read("QXDELF01.DAT");
    EXPECT_EQ(PushRecordNumbers(ctx, std::span<const RecordNumber>()), 0u);
    EXPECT_EQ(files.Read("QXDELF01.DAT"), before);
}

TEST_F(DeletedList, LoadTakesTheListsCountAndRecreatesAShortList) {
    Logbook(5);
    files.WriteDeletedList(9, {4});
    LoadDeletedList(ctx);
    EXPECT_EQ(ctx.st.recordCount[kContactFile], 9) << "the list's count wins";
    EXPECT_TRUE(IsFileOpen(ctx, kDeletedList));

    files.Write("QXDELF01.DAT", EncodeMbfDouble(9));
    ctx.st.recordCount[kContactFile] = 5;
    LoadDeletedList(ctx);
    EXPECT_EQ(files.ListValues(), (std::vector<double>{5, 2}));

    files.WriteDeletedList(2.5, {});
    LoadDeletedList(ctx);
    EXPECT_EQ(ctx.st.recordCount[kContactFile], 0) << "a count that cannot be true";
}

// A contact file of six records: a list that knows of fewer, or of more than the file holds,
// is replaced by one of six records without reusable numbers; one that knows of six is
// trusted.
TEST_F(DeletedList, TheStartUpCheckReplacesAListThatDisagreesWithTheContactFile) {
    struct Case {
        double count;
        ListCheck found;
        double countTaken;
    } cases[] = {
        {3, ListCheck::Replaced, 6},
        {5, ListCheck::Replaced, 6},  // one below the records of the file
        {6, ListCheck::Trusted, 6},   // exactly the records of the file
        {7, ListCheck::FileShort, 6},
        {40, ListCheck::FileShort, 6},
    };
    for (const Case& c : cases) {
        Logbook(6, {4});
        files.WriteDeletedList(c.count, {4});
        std::string before = files.Read("QXDELF01.DAT");
        ctx.st.actionCode = 0;
        std::vector<std::string> seen;  // the list as beforeReplacing finds it
        EXPECT_EQ(
            CheckDeletedList(ctx, [&](ListCheck) { seen.push_back(files.Read("QXDELF01.DAT")); }),
            c.found)
            << c.count;
        EXPECT_EQ(seen, c.found == ListCheck::Trusted ? std::vector<std::string>{}
                                                      : std::vector<std::string>{before})
            << c.count;
        EXPECT_EQ(ctx.st.recordCount[kContactFile], c.countTaken) << c.count;
        if (c.found != ListCheck::Trusted) {
            EXPECT_EQ(files.ListValues(), (std::vector<double>{6, 2})) << c.count;
        } else {
            EXPECT_EQ(files.Read("QXDELF01.DAT"), before) << c.count;
        }
        EXPECT_EQ(ctx.st.actionCode, 0) << "the caller asks for the rebuild";
        EXPECT_EQ(harness.Row(25), std::string(80, ' ')) << "and tells the operator";
    }
}

}  // namespace
}  // namespace kestrel
