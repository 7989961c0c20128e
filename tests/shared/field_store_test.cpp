/*
 * Covers the file that keeps the extension fields of contacts beside the logbook, from its byte
 * format up to recovery after a crash. The format tests encode entries of record number, contact
 * fingerprint and fields, and decode them whole or in windows; a later entry replaces an earlier
 * one for the same record. The fixture tests add a contact and hold its entry inside one
 * AllOrNothing operation, then load the store, which drops entries whose contact no longer matches
 * and sets a damaged file aside. The last test interrupts that operation at one event after
 * another and checks that contacts, index and store stay together.
 */
#include "shared/field_store.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/clock.hpp"
#include "platform/drives.hpp"
#include "platform/file_error.hpp"
#include "platform/journal.hpp"
#include "platform/null_terminal.hpp"
#include "platform/printer.hpp"
#include "shared/all_or_nothing.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/journaled_files.hpp"
#include "shared/key_index.hpp"
#include "shared/new_contact.hpp"
#include "shared/screen.hpp"
#include "support/fault_injection.hpp"
#include "support/logbook_fixture.hpp"
#include "support/power_cut.hpp"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::Contact;

// Holds the hard cases of the format: a name in lower case, an empty value, characters of several
// bytes, and a value of 700 letters plus a line break that is longer than a block.
const std::vector<StoredField> kDigitalFields = {
    {"gridsquare", "", "FN42ab"},
    {"APP_WSJTX_ROUND", "N", "3"},
    {"NAME", "S", "José Müller-Lüdenscheidt of the long name"},
    {"USERDEF1", "", ""},
    {"NOTES", "M", std::string(700, 'n') + "\r\nend"},
};

// Builds the image of a whole store in memory: the header, which fills one block, and then the
// entries in the given order, superseded ones included.
std::string Bytes(const std::vector<StoreEntry>& entries) {
    std::string bytes = EncodeStoreHeader();
    for (const StoreEntry& entry : entries)
        bytes += EncodeStoreEntry(entry);
    return bytes;
}

TEST(FieldStoreFormat, EntriesComeBackByteForByteAndTheLastOfARecordCounts) {
    // Records 2 and 3 both occur twice, so four entries decode to two.
    const std::vector<StoreEntry> entries = {
        {2, 0x1122334455667788, kDigitalFields},
        {3, 7, {{"STX", "", "001"}, {"SRX", "", "059"}}},
        {2, 9, {{"CONTEST_ID", "", "CQ-WW-SSB"}}},
        {3, 8, {}},
    };
    const std::string bytes = Bytes(entries);
    // Counting starts at one block because the header takes a whole one; the entries after it are
    // not padded.
    std::size_t packed = kFieldStoreBlock;
    for (const StoreEntry& entry : entries)
        packed += EncodeStoreEntry(entry).size();
    EXPECT_EQ(bytes.size(), packed) << "one entry straight after the other";
    EXPECT_EQ(bytes.substr(0, 8), "KESTRELF");
    const StoreContents contents = DecodeFieldStore(bytes);
    ASSERT_FALSE(contents.damage) << *contents.damage;
    ASSERT_EQ(contents.entries.size(), 2u);
    EXPECT_EQ(contents.entries.at(2), entries[2]);
    // An entry with no fields still replaces the earlier one, so record 3 stays in the result,
    // empty.
    EXPECT_EQ(contents.entries.at(3), entries[3]);
    // Encoded alone, since in the list above the later entry for record 2 hides it.
    EXPECT_EQ(DecodeFieldStore(Bytes({entries[0]})).entries.at(2), entries[0])
        << "a value longer than a block, line breaks and UTF-8 kept whole";
}

TEST(FieldStoreFormat, DamageOfAnyKindIsToldAndGivesNoEntries) {
    // The second entry stays intact when the first is altered, and it must be withheld too, as
    // damage gives no entries at all.
    const std::string sound = Bytes({{2, 5, kDigitalFields}, {4, 6, {{"STX", "", "1"}}}});
    auto flipped = [&](std::size_t at) {
        // Works on a copy and turns one bit, so the cases do not build on one another.
        std::string bytes = sound;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        return bytes;
    };
    // An empty file counts as damage, and so do zero bytes after the last entry: what follows an
    // entry has to be another entry or the end of the file.
    const struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"another file", std::string(1024, 'x')},
        {"header changed", flipped(9)},
        {"value changed", flipped(kFieldStoreBlock + 40)},
        {"entry start changed", flipped(kFieldStoreBlock)},
        {"entry end changed",
         flipped(kFieldStoreBlock + EncodeStoreEntry({2, 5, kDigitalFields}).size() - 2)},
        {"cut short in a block", sound.substr(0, sound.size() - 100)},
        {"cut at a block inside an entry", sound.substr(0, 2 * kFieldStoreBlock)},
        {"a block of NULs after the entries", sound + std::string(kFieldStoreBlock, '\0')},
    };
    for (const auto& c : cases) {
        const StoreContents contents = DecodeFieldStore(c.bytes);
        EXPECT_TRUE(contents.damage) << c.name;
        EXPECT_TRUE(contents.entries.empty()) << c.name;
    }
}

// A store read from its file a window at a time, entries and bodies lying across the windows'
// ends, comes back as it does read whole; so does its damage.
TEST(FieldStoreFormat, AStoreReadAWindowAtATimeIsReadAsWhole) {
    std::vector<StoreEntry> entries;
    // Record numbers run through 2 to 18 several times, and the fingerprint holds the loop value,
    // which tells the entries of one record apart. Loop values 2, 19, 36 and 53 become record 4,
    // so its surviving fingerprint has to be 53.
    for (std::uint64_t record = 2; record < 60; ++record)
        entries.push_back(
            {record % 17 + 2,
             record,
             {{"NOTES", "M", std::string(record * 13 % 700, 'v')}, {"GRIDSQUARE", "", "FN31"}}});
    const std::string sound = Bytes(entries);
    std::string broken = sound;
    // Turns a bit near the end of the last entry, so the scan meets the damage after it has passed
    // the other entries.
    broken[sound.size() - 3] ^= 1;
    testing::TempDir folder;
    for (const std::string& bytes : {sound, broken, sound.substr(0, sound.size() - 40)}) {
        const StoreContents whole = DecodeFieldStore(bytes);
        const fs::path path = folder.Path() / "store";
        testing::LogbookFixture(folder.Path()).Write("store", bytes);
        // A window of one byte puts a boundary between any two bytes; 100 is shorter than many of
        // the bodies.
        for (const std::size_t window : {std::size_t{1}, std::size_t{100}, std::size_t{999}}) {
            StoreScan scan = ScanFieldStore(StoreBytes(path, bytes.size(), window));
            EXPECT_EQ(scan.damage, whole.damage) << "window " << window;
            ASSERT_EQ(scan.entries.Size(), whole.entries.size());
            // For the two damaged stores whole.entries is empty and this loop has nothing to
            // compare.
            for (const auto& [record, entry] : whole.entries) {
                EXPECT_EQ(scan.entries.Fields(record), entry.fields) << "window " << window;
                EXPECT_EQ(scan.entries.Fingerprint(*scan.entries.Find(record)), entry.fingerprint);
            }
        }
    }
    // Makes sure that the intact store gave entries, so the comparisons above were not between
    // empty results.
    EXPECT_EQ(DecodeFieldStore(sound).entries.size(), 17u);
}

// Bodies read ahead for entries asked for in any order (some twice, some none), lying close
// together, far apart and larger than a read's window, are those the entries hold; a store
// changed under them since it was read is told.
TEST(FieldStoreFormat, BodiesReadAheadAreThoseOfTheirEntries) {
    std::vector<StoreEntry> entries;
    for (std::uint64_t record = 2; record < 80; ++record)
        entries.push_back({record, record, {{"NOTES", "M", std::string(record * 37 % 900, 'v')}}});
    // Index 30 is record 32, as the records begin at 2. Its 200000 characters are far beyond the
    // scan's window of 999.
    entries[30].fields[0].value.assign(200000, 'w');
    const std::string bytes = Bytes(entries);
    testing::TempDir folder;
    testing::LogbookFixture(folder.Path()).Write("store", bytes);
    const fs::path path = folder.Path() / "store";
    const StoreScan scan = ScanFieldStore(StoreBytes(path, bytes.size(), 999));
    ASSERT_FALSE(scan.damage) << *scan.damage;
    // Scanned before the file is altered below and not asked for bodies until afterwards, so what
    // it knows of the file is out of date by then.
    const StoreScan stale = ScanFieldStore(StoreBytes(path, bytes.size(), 999));
    std::vector<const StoreEntries::Entry*> asked;
    // Record 0 is not in the store, so Find gives a null pointer for it; record 3 is asked for
    // twice and has to be answered twice.
    for (const std::uint64_t record : {70, 3, 4, 32, 5, 0, 79, 3, 40, 41, 2, 0, 31, 33})
        asked.push_back(scan.entries.Find(record));
    const StoreBodies bodies = scan.entries.Bodies(asked);
    ASSERT_EQ(bodies.Size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // Answers are matched by their place in the list asked, so a null entry keeps an empty
        // place and does not shift those after it.
        if (asked[i] == nullptr) {
            EXPECT_EQ(bodies.Body(i), "");
            EXPECT_TRUE(bodies.Fields(i).empty());
        } else {
            EXPECT_EQ(bodies.Fields(i), scan.entries.Fields(*asked[i]))
                << "record " << asked[i]->record;
        }
    }
    {
        // The stream is closed at the end of this block, which hands the change to the file before
        // the bodies are read.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites one byte at the place the scan noted for record 40.
        file.seekp(scan.entries.Find(40)->at);
        file.put('X');
    }
    asked.assign(1, stale.entries.Find(40));
    EXPECT_THROW(stale.entries.Bodies(asked), FileError);
}

TEST(FieldStoreFormat, ABodyIsSeenToHoldAFieldByItsNameAsWritten) {
    const std::string body =
        EncodeStoredFields({{"GRIDSQUARE", "", "FN31"}, {"USERDEF1", "E", "Size,{S,M}"}});
    // The match is on the whole name and its case: USERDEF as a mere beginning, userdef1 and the
    // value FN31 are not found. Three bytes off the end break the last field, which then no longer
    // counts as held.
    const struct {
        std::string body;
        std::string name;
        bool holds;
    } cases[] = {
        {body, "GRIDSQUARE", true},
        {body, "USERDEF1", true},
        {body, "USERDEF", false},
        {body, "userdef1", false},
        {body, "FN31", false},
        {EncodeStoredFields({}), "GRIDSQUARE", false},
        {body.substr(0, body.size() - 3), "USERDEF1", false},
        {"", "GRIDSQUARE", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoldsFieldNamed(c.body, c.name), c.holds) << c.name << " in " << c.body.size();
}

TEST(FieldStoreFormat, FieldsTooLongForTheFormatAreRefused) {
    // A name or second part of 256 characters is refused with an exception instead of being cut.
    // Values are not bound by this, as the 200000 characters encoded above show.
    EXPECT_THROW(EncodeStoreEntry({1, 0, {{std::string(256, 'A'), "", "x"}}}),
                 std::invalid_argument);
    EXPECT_THROW(EncodeStoreEntry({1, 0, {{"A", std::string(256, 'S'), "x"}}}),
                 std::invalid_argument);
}

// The store beside a logbook opened as a command-line tool opens it.
class FieldStore : public ::testing::Test {
protected:
    FieldStore() : files(folder.Path()), ctx(ProgramStart{state, screen, platform}) {}

    // Files are written first and then opened, with both selectors set before the calls that open
    // them. With one contact the deleted list is given 2, and the tests then find the first
    // contact added at record 3.
    void Open(const std::vector<Contact>& contacts) {
        files.WriteContacts(contacts);
        files.WriteBalancedIndex();
        files.WriteDeletedList(static_cast<double>(contacts.size() + 1), {});
        ctx.st.fileSelector = kContactFile;
        ctx.st.keyFileSelector = kContactFile;
        OpenDataFile(ctx);
        OpenKeyFile(ctx);
        LoadDeletedList(ctx);
    }

    // Adds a contact of call with its extension fields in one operation.
    void AddWithFields(const std::string& call, const std::vector<StoredField>& fields,
                       bool commit = true) {
        // Begins before the contact is added, so that contact, index and store entry are undone
        // together if the helper ends without Commit(), be it by commit == false or by a failed
        // ASSERT.
        AllOrNothing operation(ctx);
        ctx.st.recordWork = testing::ContactRecord({.call = call});
        ASSERT_EQ(AddNewContact(ctx), SaveOutcome::Saved);
        // The record number is known once AddNewContact has saved, so the entry can be tied to it
        // only from here on.
        const auto record = static_cast<std::uint64_t>(ctx.st.currentRecord[kContactFile]);
        // The entry is given the contact's bytes as well, because loading later holds its
        // fingerprint against the data file.
        HoldStoreEntry(ctx, record, ctx.st.recordWork, fields);
        if (commit) operation.Commit();
    }

    // The contacts, the index and the store; an empty store (a new one whose making was
    // undone) is none.
    std::vector<std::string> Snapshot() const {
        std::string store =
            fs::exists(files.Path(kFieldStoreName)) ? files.Read(kFieldStoreName) : "";
        // Callers rely on these places: 0 is the contacts, 1 the index, 2 the store.
        return {files.Read("HCONTACT.DAT"), files.Read("HCONTACT.KEY"),
                store.empty() ? "none" : store};
    }

    // Members are built in this order and destroyed in reverse: files and drives need the folder's
    // path, platform gathers the four devices before it, and ctx comes last because it is built
    // from state, screen and platform.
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

TEST_F(FieldStore, IsWrittenWithItsContactInOneOperationAndReadBack) {
    Open({{.call = "W1AAA"}});
    AddWithFields("K1ABC", kDigitalFields);
    AddWithFields("K2DEF", {{"SRX", "", "12"}});
    const FieldStoreLoad load = LoadFieldStore(ctx);
    EXPECT_FALSE(load.damage);
    EXPECT_TRUE(load.dropped.empty());
    ASSERT_EQ(load.entries.Size(), 2u);
    EXPECT_EQ(load.entries.Fields(3), kDigitalFields);
    EXPECT_EQ(load.entries.Fields(4), (std::vector<StoredField>{{"SRX", "", "12"}}));
    EXPECT_FALSE(fs::exists(files.Path(std::string(kJournalName) + std::string(kSetAsideSuffix))));
}

// Entries of one operation and of many follow one another in the file, whatever blocks they
// cross, each tied to the bytes its contact was given.
TEST_F(FieldStore, EntriesFollowOneAnotherAcrossOperationsAndBlocks) {
    Open({{.call = "W1AAA"}});
    std::string expected = EncodeStoreHeader();
    // Reads the contact just saved back from the data file, so the expected fingerprint comes from
    // the stored bytes and not from the work area.
    auto entryOf = [&](const std::vector<StoredField>& fields) {
        std::string contact;
        ReadRecords(ctx, kContactFile,
                    static_cast<std::uint64_t>(ctx.st.currentRecord[kContactFile]), 1, contact);
        return EncodeStoreEntry({static_cast<std::uint64_t>(ctx.st.currentRecord[kContactFile]),
                                 ContactFingerprint(contact), fields});
    };
    std::vector<std::vector<StoredField>> added;
    // Every third contact gets the long fields; the others get values of 37 to 407 characters, so
    // entries differ in length and begin at varying places within a block.
    for (int i = 0; i < 12; ++i) {
        const std::vector<StoredField> fields =
            i % 3 == 0 ? kDigitalFields
                       : std::vector<StoredField>{{"SRX", "", std::string(i * 37, 'x')}};
        AddWithFields("K" + std::to_string(i) + "ABC", fields);
        expected += entryOf(fields);
        added.push_back(fields);
    }
    {
        // Three contacts share one operation here, so a single Commit() has to bring out three
        // entries in the order they were held.
        AllOrNothing operation(ctx);
        for (int i = 0; i < 3; ++i) {
            ctx.st.recordWork = testing::ContactRecord({.call = "N" + std::to_string(i) + "XY"});
            ASSERT_EQ(AddNewContact(ctx), SaveOutcome::Saved);
            const auto record = static_cast<std::uint64_t>(ctx.st.currentRecord[kContactFile]);
            HoldStoreEntry(ctx, record, ctx.st.recordWork, kDigitalFields);
            // While the operation is open the fingerprint is worked out from the work area, cut to
            // the record's 255 bytes.
            expected += EncodeStoreEntry(
                {record, ContactFingerprint(std::string_view(ctx.st.recordWork).substr(0, 255)),
                 kDigitalFields});
            added.push_back(kDigitalFields);
        }
        operation.Commit();
    }
    // Comparing the whole file also proves that no padding or leftover bytes lie between the
    // entries.
    EXPECT_EQ(files.Read(kFieldStoreName), expected);
    const FieldStoreLoad load = LoadFieldStore(ctx);
    ASSERT_EQ(load.entries.Size(), added.size());
    for (std::size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ(load.entries.Fields(i + 3), added[i]) << "record " << i + 3;
}

TEST_F(FieldStore, ALogbookWithoutExtensionFieldsHasNoStoreAndADroppedOperationWritesNone) {
    Open({{.call = "W1AAA"}});
    // With no fields to keep, even a committed operation creates no store file.
    AddWithFields("K1ABC", {});
    EXPECT_FALSE(fs::exists(files.Path(kFieldStoreName)));
    const std::string contacts = files.Read("HCONTACT.DAT");
    // commit is false, so leaving the helper undoes the contact as well as the entry held for it.
    AddWithFields("K2DEF", kDigitalFields, false);
    EXPECT_FALSE(fs::exists(files.Path(kFieldStoreName)));
    EXPECT_EQ(files.Read("HCONTACT.DAT"), contacts);
    EXPECT_TRUE(LoadFieldStore(ctx).entries.Empty());
}

TEST_F(FieldStore, AnEntryWhoseContactWasChangedOrDeletedElsewhereIsDropped) {
    Open({{.call = "W1AAA"}});
    AddWithFields("K1ABC", kDigitalFields);
    AddWithFields("K2DEF", {{"STX", "", "7"}});
    AddWithFields("K3GHI", {{"STX", "", "8"}});
    const std::string contacts = files.Read("HCONTACT.DAT");
    const std::size_t length = contact_record::kLength;
    // An older program changes the call of record 3 and cuts record 5 off the file.
    std::string changed = contacts.substr(0, 4 * length);
    // Record 3 starts after two whole records, at 2 * length, and its call K1ABC stands 20 bytes
    // further on.
    changed.replace(2 * length + 20, 5, "N9ZZZ");
    // Closed before the file is replaced and opened again after it, so that loading works on the
    // new bytes.
    CloseAll(ctx);
    files.Write("HCONTACT.DAT", changed);
    OpenDataFile(ctx);
    const FieldStoreLoad load = LoadFieldStore(ctx);
    // Record 3 no longer matches its fingerprint and record 5 is gone; 4 is unchanged and keeps
    // its fields.
    EXPECT_EQ(load.dropped, (std::vector<std::uint64_t>{3, 5}));
    ASSERT_EQ(load.entries.Size(), 1u);
    EXPECT_EQ(load.entries.Fields(4), (std::vector<StoredField>{{"STX", "", "7"}}));
}

TEST_F(FieldStore, ADamagedStoreIsSetAsideAndTheContactsAreUntouched) {
    Open({{.call = "W1AAA"}});
    AddWithFields("K1ABC", kDigitalFields);
    std::string store = files.Read(kFieldStoreName);
    // The header takes the first block, so this byte lies within the first entry.
    store[kFieldStoreBlock + 60] ^= 1;
    files.Write(kFieldStoreName, store);
    // Occupies the first name for a set-aside file, which forces the number 2 and shows that the
    // earlier one is not overwritten.
    files.Write(std::string(kFieldStoreName) + ".damaged", "an earlier one");
    const std::string contacts = files.Read("HCONTACT.DAT");
    const FieldStoreLoad load = LoadFieldStore(ctx);
    ASSERT_TRUE(load.damage);
    EXPECT_EQ(load.setAsideAs, "kestrel-fields.damaged.2");
    EXPECT_TRUE(load.entries.Empty());
    EXPECT_EQ(files.Read("kestrel-fields.damaged.2"), store);
    EXPECT_EQ(files.Read("kestrel-fields.damaged"), "an earlier one");
    EXPECT_FALSE(fs::exists(files.Path(kFieldStoreName)));
    EXPECT_EQ(files.Read("HCONTACT.DAT"), contacts);
    // With the damaged file moved away, saving begins a store that holds just this contact's
    // entry.
    AddWithFields("K2DEF", {{"STX", "", "7"}});
    EXPECT_EQ(LoadFieldStore(ctx).entries.Size(), 1u) << "a new store is begun";
}

// Killed or cut off from power at any write or sync, the next start finds the contact and its
// fields both there or both not, whether the store is new or grows. Every operation runs in a
// child, so that this process's journal holds nothing of them.
TEST_F(FieldStore, AnOperationEndedAtAnyWriteLeavesContactAndStoreTogether) {
    // The largest 64-bit number serves as an event that is not reached, so the child runs the
    // operation to its end.
    constexpr std::uint64_t kNever = ~std::uint64_t{0};
    for (const bool storeThere : {false, true}) {
        fs::remove(files.Path(kFieldStoreName));
        fs::remove(files.Path(kJournalName));  // the emptied one of the last child's run
        Open({{.call = "W1AAA"}});
        if (storeThere) {
            // The child's files remain in the folder, while the context in this process knows
            // nothing of the contact added; prepare() reopens the files for that reason too.
            ASSERT_FALSE(testing::RunUntilFault(kNever, [&] {
                AddWithFields("K1ABC", {{"STX", "", "1"}});
            }));
        }
        const std::vector<std::string> before = Snapshot();
        // Kept apart because Snapshot() does not include the deleted list, yet prepare() has to
        // put it back.
        const std::string list = files.Read("QXDELF01.DAT");
        // Puts the folder back as it was before the operation. Files are closed before they are
        // overwritten, and the journal is removed before they are reopened, so that nothing of the
        // previous run can be rolled back into this one.
        const auto prepare = [&] {
            CloseAll(ctx);
            files.Write("HCONTACT.DAT", before[0]);
            files.Write("HCONTACT.KEY", before[1]);
            files.Write("QXDELF01.DAT", list);
            if (storeThere)
                files.Write(kFieldStoreName, before[2]);
            else
                fs::remove(files.Path(kFieldStoreName));
            fs::remove(files.Path(kJournalName));
            OpenDataFile(ctx);
            OpenKeyFile(ctx);
            LoadDeletedList(ctx);
        };
        const auto operation = [&] { AddWithFields("K2DEF", kDigitalFields); };
        prepare();
        // One undisturbed run gives the other permitted state. The checks after it make sure that
        // contacts and store really differ from before, or a match with either state would prove
        // little.
        ASSERT_FALSE(testing::RunUntilFault(kNever, operation));
        const std::vector<std::string> after = Snapshot();
        ASSERT_NE(after[0], before[0]);
        ASSERT_NE(after[2], before[2]);

        std::vector<std::unique_ptr<testing::PowerCutModel>> watches;
        // The null entry runs the faults without a power-cut model; the others add one kind of
        // power cut apiece.
        watches.push_back(nullptr);
        for (const testing::PowerCut& cut : testing::kPowerCuts)
            watches.push_back(std::make_unique<testing::PowerCutModel>(folder.Path(), cut));
        for (const auto& watch : watches) {
            int none = 0;
            testing::FaultAtEveryEvent(
                prepare, operation,
                [&](std::uint64_t k) {
                    // Recovery has to run before the files are looked at, as an interrupted
                    // operation may have left them half written.
                    RollbackJournal(folder.Path(), JournaledFiles()).Recover();
                    const std::vector<std::string> now = Snapshot();
                    // Whole snapshots are compared, so a mix such as a new contact beside the old
                    // store matches neither.
                    EXPECT_TRUE(now == before || now == after)
                        << "ended at event " << k << (storeThere ? " of a growing store" : "");
                    none += now == before ? 1 : 0;
                },
                watch.get());
            // At least one ending must have led back to the old state; otherwise the undoing would
            // not have been tested.
            EXPECT_GT(none, 0);
        }
    }
}

}  // namespace
}  // namespace kestrel
