// The logbook's change, delete and QSL toggle keep the extension store true: a contact's fields
// follow it through a change of any of its fields and go with its delete, in the command's own
// operation, and an entry tied to bytes its contact no longer holds is dropped with a note.
#include <gtest/gtest.h>

#include <filesystem>

#include "desk_harness.hpp"
#include "platform/journal.hpp"
#include "shared/field_store.hpp"
#include "shared/journaled_files.hpp"
#include "shared/record_layout.hpp"
#include "support/before_or_after.hpp"
#include "support/fault_injection.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
namespace fs = std::filesystem;
using testing::Contact;

const std::vector<Contact> kLogbook = {{.call = "W1AAA"}, {.call = "W2BBB"}, {.call = "W3CCC"},
                                       {.call = "W4DDD"}, {.call = "W5EEE"}, {}};
const std::vector<StoredField> kFields = {{"GRIDSQUARE", "", "FN31pr"}, {"DXCC", "N", "291"}};

struct Command {
    const char* what;
    double shown;  // the record the command is given on
    const char* keys;
    bool kept;  // the fields stay with the contact
};

const Command kCommands[] = {
    {"a change of the call", 3, "C{CtrlEnd}W7AAA{Enter}{Esc}Y{Esc}", true},
    {"a change of the date", 3, "C{Enter}{CtrlEnd}010289{Enter}{Esc}Y{Esc}", true},
    {"a QSL toggle", 3, "QS{Esc}", true},
    {"a delete", 3, "DY{Esc}", false},
};

class StoreUpkeep : public testing::DeskTest {
protected:
    // The logbook, with the fields of record 3 in the store and an entry of record 4 tied to
    // bytes it no longer holds.
    void Prepare() {
        WriteLogbook(kLogbook);
        const std::string contacts = files.Read("HCONTACT.DAT");
        std::string stale = contacts.substr(3 * cr::kLength, cr::kLength);
        stale[40] ^= 1;
        files.Write(kFieldStoreName,
                    EncodeStoreHeader() +
                        EncodeStoreEntry({3, ContactFingerprint(Record(3)), kFields}) +
                        EncodeStoreEntry({4, ContactFingerprint(stale), kFields}));
        fs::remove(files.Path(kJournalName));
    }

    std::string Record(int number) const {
        return files.Read("HCONTACT.DAT").substr((number - 1) * cr::kLength, cr::kLength);
    }

    std::map<std::uint64_t, StoreEntry> Entries() const {
        const StoreContents contents = DecodeFieldStore(files.Read(kFieldStoreName));
        EXPECT_FALSE(contents.damage);
        return contents.entries;
    }

    void RunCommand(const Command& command) {
        RunShowing(command.shown, command.keys);
        harness.NewProcess();
    }

    std::vector<std::string> SnapshotWithStore() const {
        std::vector<std::string> all = Snapshot();
        all.push_back(files.Read(kFieldStoreName));
        return all;
    }
};

TEST_F(StoreUpkeep, AContactsFieldsFollowItsChangesAndGoWithItsDelete) {
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.what);
        Prepare();
        const std::string before = Record(3);
        RunCommand(command);
        ASSERT_NE(Record(3), before) << "the command was made";
        const StoreEntry entry = Entries().at(3);
        EXPECT_EQ(entry.fingerprint, ContactFingerprint(Record(3)));
        EXPECT_EQ(entry.fields, command.kept ? kFields : std::vector<StoredField>{});
        EXPECT_EQ(Entries().at(4).fields, kFields) << "another contact's entry is left alone";
    }
}

TEST_F(StoreUpkeep, AnEntryOfAContactChangedElsewhereIsDroppedWithANote) {
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.what);
        Prepare();
        std::string keys = command.keys;
        keys.insert(keys.size() - 5, "{Enter}");  // the note waits for a key
        RunShowing(4, keys);
        harness.NewProcess();
        EXPECT_TRUE(Entries().at(4).fields.empty());
        EXPECT_EQ(Entries().at(3).fields, kFields);
        bool told = false;
        for (std::size_t back = 0; back < 4 && !told; ++back)
            told =
                RowAtEnd(back, 25).find("Extension fields of entry 3 dropped") != std::string::npos;
        EXPECT_TRUE(told);
    }
}

// Ended at any write or sync, by a kill or a power cut, the next start finds contact and store
// both as they were or both as they are after the command.
TEST_F(StoreUpkeep, ACommandEndedAtAnyWriteLeavesContactAndStoreTogether) {
    constexpr std::uint64_t kNever = ~std::uint64_t{0};
    for (const Command& command : {kCommands[0], kCommands[3]}) {
        SCOPED_TRACE(command.what);
        Prepare();
        const std::vector<std::string> before = SnapshotWithStore();
        ASSERT_FALSE(testing::RunUntilFault(kNever, [&] { RunCommand(command); }));
        const auto nextStart = [&] {
            RollbackJournal(harness.folder.Path(), JournaledFiles()).Recover();
            return SnapshotWithStore();
        };
        const std::vector<std::string> after = nextStart();
        ASSERT_NE(after.back(), before.back());
        testing::ExpectBeforeOrAfterAtEveryEnd(
            harness.folder.Path(), [&] { Prepare(); }, [&] { RunCommand(command); }, nextStart,
            before, after);
    }
}

}  // namespace
}  // namespace kestrel
