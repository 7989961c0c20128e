#include "shared/new_contact.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.hpp"
#include "platform/drives.hpp"
#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "platform/null_terminal.hpp"
#include "platform/printer.hpp"
#include "shared/all_or_nothing.hpp"
#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/journaled_files.hpp"
#include "shared/key_index.hpp"
#include "shared/recovery_notice.hpp"
#include "shared/screen.hpp"
#include "support/file_size_limit.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::Contact;

// The data layer as a command-line tool uses it: a context without the runner, on a terminal
// that shows nothing, with the logbook's files opened as kwdesk opens them.
class NewContact : public ::testing::Test {
protected:
    NewContact() : files(folder.Path()), ctx(ProgramStart{state, screen, platform}) {}

    void Open(const std::vector<Contact>& contacts, double count,
              const std::vector<double>& reusable) {
        files.WriteContacts(contacts);
        files.WriteBalancedIndex();
        files.WriteDeletedList(count, reusable);
        ctx.st.fileSelector = kContactFile;
        ctx.st.keyFileSelector = kContactFile;
        OpenDataFile(ctx);
        OpenKeyFile(ctx);
        LoadDeletedList(ctx);
    }

    std::vector<std::string> Snapshot() const {
        return {files.Read("HCONTACT.DAT"), files.Read("HCONTACT.KEY"), files.Read("QXDELF01.DAT")};
    }

    testing::TempDir folder;
    testing::LogbookFixture files;
    NullTerminal terminal;
    FixedClock clock{CivilDate{1989, 6, 1}, TimeOfDay{14, 30}};
    Drives drives{WithJournaledFiles({folder.Path(), {}, {}})};
    FakePrinter printer;
    Platform platform{terminal, clock, drives, printer};
    SharedState state;
    TextScreen screen;
    Context ctx;
};

// The contact saved as a tool saves it: inside an operation of its own, committed.
SaveOutcome SaveAndCommit(Context& ctx) {
    AllOrNothing operation(ctx);
    SaveOutcome outcome = AddNewContact(ctx);
    operation.Commit();
    return outcome;
}

TEST_F(NewContact, IsSavedUnderAReusedNumberAndLinkedWithoutAnOperator) {
    Open({{.call = "W1AAA"}, {}, {.call = "W9CCC"}}, 4, {3});
    ctx.st.recordWork = testing::ContactRecord({.call = "W5NEW"});
    EXPECT_EQ(SaveAndCommit(ctx), SaveOutcome::Saved);
    EXPECT_EQ(ctx.st.currentRecord[kContactFile], 3);
    EXPECT_EQ(files.Record("HCONTACT.DAT", contact_record::kLength, 3), ctx.st.recordWork);
    EXPECT_EQ(testing::InKeyOrder(files.KeyRows()), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(files.ListValues(), (std::vector<double>{4, 2, 3})) << "taken from the top";
}

// A logbook is full when the wide form's links hold no further record: a contact file of a
// million records (all but two of them empty and sparse) whose list offers none.
TEST_F(NewContact, AFullLogbookIsReportedAndNothingWritten) {
    const auto most = static_cast<std::uintmax_t>(MostIndexedRecords());
    files.WriteContacts({{.call = "W1AAA"}});
    files.WriteBalancedIndex();
    std::filesystem::resize_file(files.Path("HCONTACT.DAT"), most * contact_record::kLength);
    files.WriteDeletedList(static_cast<double>(most), {});
    ctx.st.fileSelector = kContactFile;
    ctx.st.keyFileSelector = kContactFile;
    OpenDataFile(ctx);
    OpenKeyFile(ctx);
    ASSERT_EQ(LoadDeletedList(ctx), MostIndexedRecords());
    const std::string keys = files.Read("HCONTACT.KEY");
    const std::string list = files.Read("QXDELF01.DAT");
    ctx.st.recordWork = testing::ContactRecord({.call = "W5NEW"});
    EXPECT_EQ(SaveAndCommit(ctx), SaveOutcome::LogbookFull);
    EXPECT_EQ(std::filesystem::file_size(files.Path("HCONTACT.DAT")),
              most * contact_record::kLength);
    EXPECT_EQ(files.Read("HCONTACT.KEY"), keys);
    EXPECT_EQ(files.Read("QXDELF01.DAT"), list);
}

// The contact that takes record 10000 moves the key file to the wide form with it: the tree
// rebuilt balanced over every node it held, hung left of the header or not, and the new one
// linked; one operation, so that nothing of it is on disk until the commit.
TEST_F(NewContact, TheContactPastNarrowLinksMovesTheKeyFileToTheWideForm) {
    std::vector<Contact> contacts(9998);
    contacts.front().call = "W1AAA";
    contacts[1].call = "K2BBB";
    Open(contacts, 9999, {});
    // K2BBB hangs left of the header, as a narrow index may hold a key that sorts below it.
    files.WriteKeyFile({{1, 3, 2, 0, ' '}, {2, 0, 0, 1, 'R'}, {3, 0, 0, 1, 'L'}});
    ReopenKeyFile(ctx);
    ctx.st.recordWork = testing::ContactRecord({.call = "W5NEW"});
    {
        AllOrNothing operation(ctx);
        EXPECT_EQ(AddNewContact(ctx), SaveOutcome::SavedWidened);
        EXPECT_EQ(files.Read("HCONTACT.KEY").size(), 3u * 13) << "nothing written yet";
        operation.Commit();
    }
    EXPECT_EQ(ctx.st.currentRecord[kContactFile], 10000);
    const std::string keys = files.Read("HCONTACT.KEY");
    EXPECT_EQ(keys.size(), 10000u * 23);
    EXPECT_EQ(KeyFileFormOf(keys, keys.size()), kWideKeyFileFormat);
    EXPECT_EQ(testing::InKeyOrder(files.KeyRows()), (std::vector<int>{3, 2, 10000}));
    const std::string key = CallKeyOf(testing::ContactRecord({.call = "W5NEW"}));
    EXPECT_EQ(IndexSearch(ctx, key, kContactFile).node, 10000);
    EXPECT_EQ(IndexPrevious(ctx, 3).node, 1);

    ctx.st.recordWork = testing::ContactRecord({.call = "W6TWO"});
    EXPECT_EQ(SaveAndCommit(ctx), SaveOutcome::Saved);
    EXPECT_EQ(testing::InKeyOrder(files.KeyRows()), (std::vector<int>{3, 2, 10000, 10001}));
}

// The index refuses the contact, writing nothing: the contact is saved all the same and the
// outcome asks for the rebuild that will take it in.
TEST_F(NewContact, ADamagedIndexKeepsTheContactOutOfTheIndexButSavesIt) {
    Open({{.call = "W1AAA"}, {}}, 3, {3});
    // The root's right child lies past the end of the key file.
    files.WriteKeyFile({{1, 0, 2, 0, ' '}, {2, 0, 7, 1, 'R'}});
    std::string keys = files.Read("HCONTACT.KEY");
    ctx.st.recordWork = testing::ContactRecord({.call = "W8XYZ"});
    EXPECT_EQ(SaveAndCommit(ctx), SaveOutcome::Unindexed);
    EXPECT_EQ(files.Record("HCONTACT.DAT", contact_record::kLength, 3), ctx.st.recordWork);
    EXPECT_EQ(files.ListValues(), (std::vector<double>{3, 2, 3}));
    EXPECT_EQ(files.Read("HCONTACT.KEY"), keys);
    EXPECT_EQ(ctx.st.currentRecord[kContactFile], 3);
    EXPECT_EQ(ctx.st.actionCode, 0) << "the caller decides what follows";
}

// An import of many contacts is one operation: nothing reaches the disk before the commit, and
// its journal holds the old lengths and the few records it overwrites (the list's count and
// top, the reused record, the key records it links to), however many contacts it appends.
TEST_F(NewContact, ManyContactsInOneOperationJournalOnlyWhatTheyOverwrite) {
    Open({{.call = "W1AAA"}, {}, {.call = "W9CCC"}}, 4, {3});
    std::vector<std::string> before = Snapshot();
    std::string journal;
    {
        AllOrNothing operation(ctx);
        for (const testing::Contact& contact : testing::RandomContacts(500, 4)) {
            ctx.st.recordWork = testing::ContactRecord(contact);
            ASSERT_EQ(AddNewContact(ctx), SaveOutcome::Saved);
        }
        EXPECT_EQ(Snapshot(), before) << "held until the commit";
        EXPECT_EQ(FileLength(ctx, kContactFile), 503u * 255) << "as reads see it";
        // What the commit will journal is what the journal holds once written: caught at the
        // sync that follows the journal's write.
        pid_t child = ::fork();
        if (child == 0) {
            SetFileEventHook([](FileEvent event, FileEventTarget) {
                if (event == FileEvent::kSync) ::_exit(0);
            });
            operation.Commit();
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        journal = files.Read("kestrel-journal");
        std::filesystem::remove(files.Path("kestrel-journal"));
        operation.Commit();
    }
    EXPECT_EQ(FileLength(ctx, kContactFile), 503u * 255);
    EXPECT_EQ(files.Read("HCONTACT.DAT").size(), 503u * 255);
    EXPECT_EQ(testing::InKeyOrder(files.KeyRows()).size(), 502u);
    EXPECT_EQ(files.ListValues(), (std::vector<double>{503, 2, 3}));
    EXPECT_GT(journal.size(), 255u) << "the reused record";
    // And a checksum of each piece of what is written: 500 contacts and 502 key records, at
    // most two pieces each, and the list's two records.
    EXPECT_LT(journal.size(), 600u + 8 * (2 * 1002 + 2))
        << "with four key records and the list's count and top, no more";
}

// The commit reads the old bytes of the records it overwrites, and writes runs of records
// that follow one another, a large block at a time: an operation that appends hundreds of
// contacts and rewrites the key file costs a handful of system calls.
TEST_F(NewContact, ACommitReadsAndWritesRunsOfRecordsInLargeBlocks) {
    Open({{.call = "W1AAA"}, {.call = "W9CCC"}}, 3, {});
    AllOrNothing operation(ctx);
    for (const testing::Contact& contact : testing::RandomContacts(600, 7)) {
        ctx.st.recordWork = testing::ContactRecord(contact);
        ASSERT_EQ(AddNewContact(ctx), SaveOutcome::Saved);
    }
    for (RecordNumber record = 1; record <= 603; ++record) {
        RecordBuffer(ctx, kKeyFile) = "   0   0   0R";
        WriteRecord(ctx, kKeyFile, record);
    }
    const IoCounters before = FileCounters();
    operation.Commit();
    const IoCounters& after = FileCounters();
    EXPECT_LE(after.reads - before.reads, 6u);
    EXPECT_LE(after.writes - before.writes, 8u) << "the journal, two runs and the list's records";
    EXPECT_EQ(files.Read("HCONTACT.DAT").size(), 603u * 255);
    std::string keys;
    for (int record = 1; record <= 603; ++record)
        keys += "   0   0   0R";
    EXPECT_EQ(files.Read("HCONTACT.KEY"), keys);
}

// Dropped without a commit, an operation writes nothing and leaves the block's slots as they
// were; a failure of the files part way through the commit puts every byte and length back.
TEST_F(NewContact, AnOperationDroppedOrFailedLeavesEveryFileAsItWas) {
    Open({{.call = "W1AAA"}}, 2, {});
    std::vector<std::string> before = Snapshot();
    ctx.st.recordWork = testing::ContactRecord({.call = "W8XYZ"});
    {
        AllOrNothing operation(ctx);
        ASSERT_EQ(AddNewContact(ctx), SaveOutcome::Saved);
        EXPECT_EQ(ctx.st.recordCount[kContactFile], 3);
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(ctx.st.recordCount[kContactFile], 2);

    AllOrNothing operation(ctx);
    ASSERT_EQ(AddNewContact(ctx), SaveOutcome::Saved);
    {
        // The contact file can grow by a part of the new record only.
        testing::FileSizeLimit full(2 * 255 + 100);
        EXPECT_THROW(operation.Commit(), FileError);
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(std::filesystem::exists(files.Path("kestrel-journal")));
    EXPECT_EQ(FileLength(ctx, kContactFile), 2u * 255) << "the open file sees its old length";
    EXPECT_EQ(ctx.st.recordCount[kContactFile], 2);
}

// A tool's first file of the logbook meets the journal of a change cut short: the change is
// put back before anything is read, and what was found waits for the tool to report it.
TEST_F(NewContact, AToolsFirstFilePutsBackAnInterruptedChangeAndKeepsTheFindingForIt) {
    files.WriteContacts({{.call = "W1AAA"}});
    const std::string contacts = files.Read("HCONTACT.DAT");
    const std::string contact = "half a contact" + std::string(241, ' ');
    JournaledFile appended("HCONTACT.DAT", contacts.size(), contact.size());
    appended.Change(contacts.size(), {}, contact);
    RollbackJournal(folder.Path(), JournaledFiles()).Write({appended});
    files.Write("HCONTACT.DAT", contacts + contact.substr(0, 14));
    ctx.st.fileSelector = kContactFile;
    OpenDataFile(ctx);
    EXPECT_EQ(FileLength(ctx, kContactFile), contacts.size());
    EXPECT_EQ(files.Read("HCONTACT.DAT"), contacts);
    std::vector<Drives::Recovery> found = drives.TakeRecoveries();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(RecoveryText(found[0].found),
              "An interrupted change was undone. The logbook is as it was before that change.");
}

TEST_F(NewContact, AContextWithoutTheRunnerStartsNoProgramAndWaitsForNoKey) {
    EXPECT_FALSE(ctx.CanStart("kwhub"));
    EXPECT_THROW(WaitKey(ctx), NullTerminal::NoOperator);
    EXPECT_FALSE(PollKey(ctx));
}

}  // namespace
}  // namespace kestrel
