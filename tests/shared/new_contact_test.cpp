#include "shared/new_contact.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/clock.hpp"
#include "platform/drives.hpp"
#include "platform/file_error.hpp"
#include "platform/null_terminal.hpp"
#include "platform/printer.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/key_index.hpp"
#include "shared/screen.hpp"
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
    Drives drives{Drives::Config{folder.Path(), {}, {}}};
    FakePrinter printer;
    Platform platform{terminal, clock, drives, printer};
    SharedState state;
    TextScreen screen;
    Context ctx;
};

TEST_F(NewContact, IsSavedUnderAReusedNumberAndLinkedWithoutAnOperator) {
    Open({{.call = "W1AAA"}, {}, {.call = "W9CCC"}}, 4, {3});
    ctx.st.recordWork = testing::ContactRecord({.call = "W5NEW"});
    SaveOutcome outcome = SaveNewContact(ctx);
    EXPECT_EQ(outcome.status, SaveOutcome::Status::Saved);
    EXPECT_EQ(ctx.st.currentRecord[kContactFile], 3);
    EXPECT_EQ(files.Record("HCONTACT.DAT", contact_record::kLength, 3), ctx.st.recordWork);
    EXPECT_EQ(testing::InKeyOrder(files.KeyRows()), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(files.ListValues(), (std::vector<double>{4, 2, 3})) << "taken from the top";
}

TEST_F(NewContact, AFullLogbookIsReportedAndNothingWritten) {
    std::vector<Contact> contacts(9998);
    contacts.front().call = "W1AAA";
    Open(contacts, 9999, {});
    std::vector<std::string> before = Snapshot();
    ctx.st.recordWork = testing::ContactRecord({.call = "W5NEW"});
    EXPECT_EQ(SaveNewContact(ctx).status, SaveOutcome::Status::LogbookFull);
    EXPECT_EQ(Snapshot(), before);
}

// The index refuses the contact, writing nothing: the contact is saved all the same and the
// outcome asks for the rebuild that will take it in.
TEST_F(NewContact, ADamagedIndexKeepsTheContactOutOfTheIndexButSavesIt) {
    Open({{.call = "W1AAA"}, {}}, 3, {3});
    // The root's right child lies past the end of the key file.
    files.WriteKeyFile({{1, 0, 2, 0, ' '}, {2, 0, 7, 1, 'R'}});
    std::string keys = files.Read("HCONTACT.KEY");
    ctx.st.recordWork = testing::ContactRecord({.call = "W8XYZ"});
    EXPECT_EQ(SaveNewContact(ctx).status, SaveOutcome::Status::Unindexed);
    EXPECT_EQ(files.Record("HCONTACT.DAT", contact_record::kLength, 3), ctx.st.recordWork);
    EXPECT_EQ(files.ListValues(), (std::vector<double>{3, 2, 3}));
    EXPECT_EQ(files.Read("HCONTACT.KEY"), keys);
    EXPECT_EQ(ctx.st.currentRecord[kContactFile], 3);
    EXPECT_EQ(ctx.st.actionCode, 0) << "the caller decides what follows";
}

// A disk that fills up in the middle of a record leaves a few bytes past the last whole record of
// a file; putting a command back cuts every file it wrote back to its length, part records and
// all.
TEST_F(NewContact, PuttingBackCutsEveryFileToItsLengthAfterAWriteThatFailedPartWay) {
    Open({{.call = "W1AAA"}}, 2, {});
    std::vector<std::string> before = Snapshot();
    Rollback rollback(ctx);
    rollback.KeepDeletedList();
    rollback.KeepContact(3);
    auto extend = [this](const char* name, std::size_t bytes) {
        files.Write(name, files.Read(name) + std::string(bytes, 'x'));
    };
    try {
        rollback.Index([&] {
            extend("QXDELF01.DAT", 3);
            extend("HCONTACT.DAT", 300);
            extend("HCONTACT.KEY", 5);
            throw FileError(files.Path("HCONTACT.KEY"), "cannot write", ENOSPC);
        });
        FAIL() << "the error is the caller's";
    } catch (const FileError& error) {
        Undone undone = rollback.Fail(error.what());
        EXPECT_TRUE(undone.complete);
        EXPECT_TRUE(undone.RebuildIndex()) << "the index operation failed part way";
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(FileLength(ctx, kContactFile), 2u * 255);
}

TEST_F(NewContact, AContextWithoutTheRunnerStartsNoProgramAndWaitsForNoKey) {
    EXPECT_FALSE(ctx.CanStart("kwhub"));
    EXPECT_THROW(WaitKey(ctx), NullTerminal::NoOperator);
    EXPECT_FALSE(PollKey(ctx));
}

}  // namespace
}  // namespace kestrel
