#include "platform/journal.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <random>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "platform/record_file.hpp"
#include "support/fault_injection.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using Outcome = JournalRecovery::Outcome;

const CoveredFile kCoverage[] = {
    {"HCONTACT.DAT", 255}, {"HCONTACT.KEY", 13}, {"QXDELF01.DAT", 8}, {"KWOWNER.DAT", 255}};

// Files of a small logbook: name, record length, and the records before the operation.
struct LogbookFile {
    std::string name;
    std::size_t recordLength;
    int records;
};
const LogbookFile kFiles[] = {
    {"HCONTACT.DAT", 255, 5}, {"HCONTACT.KEY", 13, 6}, {"QXDELF01.DAT", 8, 4}};

// The operation the tests cut short: records overwritten in all three files, and records
// appended to each, in the order of their offsets.
struct RecordChange {
    std::size_t file;  // index into kFiles
    int record;
};
const RecordChange kChanges[] = {{0, 2}, {0, 6}, {0, 7}, {1, 1}, {1, 3},
                                 {1, 7}, {2, 1}, {2, 2}, {2, 5}};

std::string RecordText(std::size_t length, char fill, int record) {
    std::string text(length, fill);
    const std::string number = std::to_string(record % 1000).substr(0, length);
    return text.replace(0, number.size(), number);
}

void PutAt(std::string& bytes, std::size_t position, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[position + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    }
}

// The journal's own length and checksum made to fit its bytes again after a test changed them.
std::string Resealed(std::string bytes) {
    PutAt(bytes, 16, bytes.size(), 8);
    std::string_view body(bytes.data(), bytes.size() - 8);
    PutAt(bytes, bytes.size() - 8, JournalChecksum(body), 8);
    return bytes;
}

class JournalTest : public ::testing::Test {
protected:
    JournalTest() {
        fs::create_directory(folder);
        WriteBefore();
        journal.emplace(folder, kCoverage);
    }

    // Every entry under the temporary folder, so that a file written outside the logbook folder
    // would show: a file by its bytes, a link by where it points.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(top.Path())) {
            // The commit lock, made by the first operation and kept, holds no data.
            if (entry.path().filename() == kCommitLockName) continue;
            std::string name = fs::relative(entry.path(), top.Path()).string();
            if (entry.is_symlink()) {
                files[name] = "(link to " + fs::read_symlink(entry.path()).string() + ")";
            } else if (entry.is_regular_file()) {
                files[name] = Read(entry.path());
            } else {
                files[name] = entry.is_directory() ? "(folder)" : "(other)";
            }
        }
        return files;
    }

    static std::string Read(const fs::path& path) {
        std::string bytes(fs::file_size(path), '\0');
        std::FILE* file = std::fopen(path.c_str(), "rb");
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        return bytes;
    }

    static void Write(const fs::path& path, std::string_view bytes) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    void WriteBefore() const {
        fs::remove(folder / kJournalName);
        for (const LogbookFile& file : kFiles) {
            fs::remove(folder / file.name);
            std::string bytes;
            for (int r = 1; r <= file.records; ++r)
                bytes += RecordText(file.recordLength, 'a', r);
            Write(folder / file.name, bytes);
        }
    }

    // What the data layer journals of the operation before it changes the files.
    std::vector<JournaledFile> OperationJournal() const {
        std::vector<JournaledFile> files;
        for (const LogbookFile& file : kFiles) {
            files.emplace_back(file.name, fs::file_size(folder / file.name), file.recordLength);
        }
        for (const RecordChange& change : kChanges) {
            const std::size_t length = kFiles[change.file].recordLength;
            const std::uint64_t offset = (change.record - 1) * length;
            JournaledFile& kept = files[change.file];
            const std::string old =
                offset < kept.OldLength() ? Read(folder / kept.Name()).substr(offset, length) : "";
            kept.Change(offset, old, RecordText(length, 'z', change.record));
        }
        return files;
    }

    // The operation's writes to the first count files, each forced out as it is closed: all of
    // them, or as a kill before the last file leaves them.
    void ChangeFiles(std::size_t count = std::size(kFiles)) const {
        for (std::size_t index = 0; index < count; ++index) {
            RecordFile file =
                RecordFile::Open(folder / kFiles[index].name, kFiles[index].recordLength);
            for (const RecordChange& change : kChanges) {
                if (change.file != index) continue;
                file.Write(change.record, RecordText(file.RecordLength(), 'z', change.record));
            }
            file.Close();
        }
    }

    // As the data layer runs an operation, and ends its run.
    void Operation() {
        journal->Write(OperationJournal());
        ChangeFiles();
        journal->Clear();
        journal->Release();
    }

    std::map<std::string, std::string> After() {
        Operation();
        auto after = Files();
        WriteBefore();
        return after;
    }

    // The journal of the operation as a kill after its journal left it, the files as they were
    // before.
    std::string LeftJournal() {
        journal->Write(OperationJournal());
        const std::string bytes = Read(folder / kJournalName);
        journal.emplace(folder, kCoverage);
        WriteBefore();
        return bytes;
    }

    // A start's recovery, by a journal object of its own.
    JournalRecovery NextStart() const { return RollbackJournal(folder, kCoverage).Recover(); }

    testing::TempDir top;
    fs::path folder = top.Path() / "logbook";
    std::optional<RollbackJournal> journal;
};

TEST_F(JournalTest, AnOperationCutShortIsUndoneByteForByte) {
    const auto before = Files();
    journal->Write(OperationJournal());
    ChangeFiles(2);
    ASSERT_NE(Files(), before);
    EXPECT_EQ(NextStart().outcome, Outcome::kUndone);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(NextStart().outcome, Outcome::kNone);
}

// The operation ended at each of its writes and syncs in turn, as a crash would end it: the
// next start finds the logbook as it was before, up to the last write of the files, and as it
// is after from then on, the change kept whole while its journal is not yet emptied. A journal
// ended before its first write is there but empty, and holds nothing to undo; the emptied one,
// its emptying not forced out, is empty or keeps the change the files hold whole.
TEST_F(JournalTest, AnOperationEndedAtAnyEventLeavesTheBeforeOrTheAfterState) {
    const auto before = Files();
    const auto after = After();
    std::vector<Outcome> outcomes;
    std::uint64_t events = testing::FaultAtEveryEvent(
        [&] {
            WriteBefore();
            journal.emplace(folder, kCoverage);
        },
        [&] { Operation(); },
        [&](std::uint64_t k) {
            JournalRecovery found = NextStart();
            outcomes.push_back(found.outcome);
            EXPECT_FALSE(fs::exists(journal->Path())) << k;
            EXPECT_EQ(Files(), found.outcome == Outcome::kUndone || k == 1 ? before : after) << k;
        });
    EXPECT_EQ(Files(), after);
    ASSERT_EQ(outcomes.size(), events);
    ASSERT_GT(events, 5u);
    EXPECT_EQ(outcomes.front(), Outcome::kNone) << "an empty journal";
    EXPECT_EQ(outcomes[1], Outcome::kUndone) << "the journal written, no file yet";
    for (std::uint64_t k = 3; k <= events - 2; ++k) {
        if (outcomes[k - 2] == Outcome::kKept) {
            EXPECT_EQ(outcomes[k - 1], Outcome::kKept) << "once whole, kept: " << k;
        } else {
            EXPECT_TRUE(outcomes[k - 1] == Outcome::kUndone || outcomes[k - 1] == Outcome::kKept)
                << k;
        }
    }
    EXPECT_EQ(outcomes[events - 3], Outcome::kKept) << "every file forced out, not yet emptied";
    for (std::uint64_t k = events - 1; k <= events; ++k) {
        EXPECT_TRUE(outcomes[k - 1] == Outcome::kNone || outcomes[k - 1] == Outcome::kKept)
            << "from its emptying on, empty or whole in the files: " << k;
    }
}

// The journal file a run has emptied serves its next operation: one write and one sync make the
// journal, one truncation empties it; the folder is forced out only when the file is made.
TEST_F(JournalTest, TheEmptiedJournalIsKeptForTheNextOperationAndRemovedWhenReleased) {
    journal->Write(OperationJournal());
    journal->Clear();
    EXPECT_TRUE(fs::exists(journal->Path()));
    EXPECT_EQ(fs::file_size(journal->Path()), 0u);
    IoCounters before = FileCounters();
    journal->Write(OperationJournal());
    EXPECT_EQ(FileCounters().syncs - before.syncs, 1u) << "the journal only";
    EXPECT_EQ(Read(journal->Path()), EncodeJournal(OperationJournal()));
    journal->Release();
    EXPECT_EQ(Read(journal->Path()), EncodeJournal(OperationJournal()))
        << "a journal that holds an operation is left for the next start";
    journal->Clear();
    EXPECT_EQ(FileCounters().syncs - before.syncs, 1u) << "its emptying is not forced out";
    EXPECT_EQ(FileCounters().writes - before.writes, 2u) << "its write and its truncation";
    before = FileCounters();
    journal->Release();
    EXPECT_FALSE(fs::exists(journal->Path()));
    EXPECT_EQ(FileCounters().syncs, before.syncs) << "an empty journal's removal is not forced out";
    EXPECT_EQ(FileCounters().writes, before.writes + 1);
    journal->Release();
    EXPECT_EQ(FileCounters().writes, before.writes + 1) << "nothing more to remove";
}

TEST_F(JournalTest, ARecoveryEndedAtAnyEventIsCompletedByTheNext) {
    const auto before = Files();
    std::uint64_t events = testing::FaultAtEveryEvent(
        [&] {
            WriteBefore();
            journal.emplace(folder, kCoverage);
            journal->Write(OperationJournal());
            ChangeFiles(2);
        },
        [&] { NextStart(); },
        [&](std::uint64_t k) {
            RollbackJournal again(folder, kCoverage);
            Outcome outcome = again.Recover().outcome;
            EXPECT_TRUE(outcome == Outcome::kUndone || outcome == Outcome::kNone) << k;
            EXPECT_EQ(Files(), before) << k;
            EXPECT_EQ(again.Recover().outcome, Outcome::kNone) << k;
        });
    EXPECT_EQ(Files(), before);
    EXPECT_GT(events, 5u);
}

// A start weighs the files against the journal piece by piece: what the operation cut short can
// leave is undone, the whole change kept, and anything else left as it is with the journal set
// aside.
TEST_F(JournalTest, TheFilesAreWeighedAgainstTheChangeBeforeAnythingIsApplied) {
    const std::string journalBytes = LeftJournal();
    const auto before = Files();
    const auto after = After();
    const std::string contactsAfter = after.at("logbook/HCONTACT.DAT");
    const std::string contactsBefore = before.at("logbook/HCONTACT.DAT");
    struct Case {
        std::string what;
        std::function<void()> change;  // of the files as they were before
        Outcome outcome;
        std::string why;
    };
    const fs::path contacts = folder / "HCONTACT.DAT";
    const Case cases[] = {
        {"nothing written yet", [] {}, Outcome::kUndone, ""},
        {"a mix of old and new records", [&] { Write(contacts, contactsAfter.substr(0, 1275)); },
         Outcome::kUndone, ""},
        {"the appended records cut short inside a record",
         [&] { Write(contacts, contactsAfter.substr(0, 1275 + 300)); }, Outcome::kUndone, ""},
        {"NULs past the old length",
         [&] { Write(contacts, contactsBefore + std::string(510, '\0')); }, Outcome::kUndone, ""},
        {"the whole change",
         [&] {
             for (const LogbookFile& file : kFiles)
                 Write(folder / file.name, after.at("logbook/" + file.name));
         },
         Outcome::kKept, ""},
        {"a record torn inside a piece",
         [&] {
             std::string torn = contactsBefore;
             torn.replace(255 + 100, 10, contactsAfter.substr(255 + 100, 10));
             Write(contacts, torn);
         },
         Outcome::kSetAside, "HCONTACT.DAT holds bytes the change never wrote"},
        {"a smaller copy", [&] { Write(contacts, contactsBefore.substr(0, 1020)); },
         Outcome::kSetAside, "HCONTACT.DAT is shorter than before the change"},
        {"a bigger copy", [&] { Write(contacts, contactsAfter + contactsBefore.substr(0, 255)); },
         Outcome::kSetAside, "HCONTACT.DAT is longer than the change makes it"},
        {"the list removed", [&] { fs::remove(folder / "QXDELF01.DAT"); }, Outcome::kSetAside,
         "QXDELF01.DAT is missing"},
        {"another logbook", [&] { Write(contacts, std::string(1275, 'o')); }, Outcome::kSetAside,
         "HCONTACT.DAT holds bytes the change never wrote"},
    };
    for (const Case& c : cases) {
        WriteBefore();
        c.change();
        const auto given = Files();
        Write(folder / kJournalName, journalBytes);
        JournalRecovery found = NextStart();
        EXPECT_EQ(found.outcome, c.outcome) << c.what;
        EXPECT_EQ(found.why, c.why) << c.what;
        EXPECT_FALSE(fs::exists(folder / kJournalName)) << c.what;
        auto expected = c.outcome == Outcome::kUndone ? before : given;
        if (c.outcome == Outcome::kSetAside) {
            EXPECT_EQ(found.setAsideAs, "kestrel-journal.not-applied") << c.what;
            expected["logbook/kestrel-journal.not-applied"] = journalBytes;
        }
        EXPECT_EQ(Files(), expected) << c.what;
        fs::remove(folder / "kestrel-journal.not-applied");
    }
}

// A journal set aside keeps those set aside before it.
TEST_F(JournalTest, AJournalSetAsideNeverReplacesAnEarlierOne) {
    const std::string journalBytes = LeftJournal();
    Write(folder / "HCONTACT.DAT", "not the logbook of the journal");
    for (const std::string earlier : {"first", "second"}) {
        Write(
            folder / ("kestrel-journal.not-applied" + std::string(earlier == "first" ? "" : ".2")),
            earlier);
    }
    Write(folder / kJournalName, journalBytes);
    EXPECT_EQ(NextStart().setAsideAs, "kestrel-journal.not-applied.3");
    EXPECT_EQ(Read(folder / "kestrel-journal.not-applied"), "first");
    EXPECT_EQ(Read(folder / "kestrel-journal.not-applied.2"), "second");
    EXPECT_EQ(Read(folder / "kestrel-journal.not-applied.3"), journalBytes);
}

// A journal that does not check out: the files stay as the operation left them, nothing is
// written anywhere else, and the journal goes with the reason.
class BadJournal : public JournalTest {
protected:
    BadJournal()
        : after(After()),
          keyBefore(Read(folder / "HCONTACT.KEY").substr(0, 13)),
          keyAfter(after.at("logbook/HCONTACT.KEY").substr(0, 13)) {
        Operation();
    }

    // A journal of the key file under name: its first record changed from the old bytes to what
    // the file holds now, and a record appended that the file does not hold yet. Applied, it
    // would put the old first record back.
    std::string KeyFileJournal(std::string_view name) const {
        JournaledFile keys(std::string(name.size(), 'x'), 91, 13);
        keys.Change(0, keyBefore, keyAfter);
        keys.Change(91, {}, std::string(13, 'n'));
        std::string bytes = EncodeJournal({keys});
        bytes.replace(26, name.size(), name);
        return Resealed(bytes);
    }

    void ExpectRefused(const std::string& bytes, std::string_view why, const std::string& what,
                       Outcome outcome = Outcome::kDiscarded) {
        Write(folder / kJournalName, bytes);
        const auto given = Files();
        JournalRecovery found = journal->Recover();
        EXPECT_EQ(found.outcome, outcome) << what;
        if (!why.empty()) {
            EXPECT_EQ(found.why, why) << what;
        }
        auto expected = given;
        expected.erase("logbook/kestrel-journal");
        if (outcome != Outcome::kDiscarded) {
            expected["logbook/kestrel-journal.not-applied"] = bytes;
        }
        EXPECT_EQ(Files(), expected) << what;
        fs::remove(folder / "kestrel-journal.not-applied");
    }

    std::map<std::string, std::string> after;
    std::string keyBefore;
    std::string keyAfter;
};

TEST_F(BadJournal, TheJournalTheTestsAlterWouldBeApplied) {
    Write(folder / kJournalName, KeyFileJournal("HCONTACT.KEY"));
    EXPECT_EQ(NextStart().outcome, Outcome::kUndone);
    EXPECT_EQ(Read(folder / "HCONTACT.KEY").substr(0, 13), keyBefore);
}

TEST_F(BadJournal, CutShortAtAnyLengthOrWithAnyByteChangedIsNeverApplied) {
    const std::string valid = KeyFileJournal("HCONTACT.KEY");
    Write(folder / kJournalName, "");
    EXPECT_EQ(journal->Recover().outcome, Outcome::kNone) << "an empty one holds nothing";
    EXPECT_EQ(Files(), after);
    for (std::size_t length = 1; length < valid.size(); ++length) {
        ExpectRefused(valid.substr(0, length), "it is cut short", std::to_string(length));
    }
    for (std::size_t at = 0; at < valid.size(); ++at) {
        std::string changed = valid;
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        ExpectRefused(changed, "", "byte " + std::to_string(at));
    }
}

TEST_F(BadJournal, RandomBytesAreNeverApplied) {
    std::mt19937 random(13);
    for (std::size_t length : {1, 31, 32, 100, 70000}) {
        std::string bytes(length, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        ExpectRefused(bytes, "it is not a journal of this program", std::to_string(length));
        bytes.replace(0, 8, "KESTRELJ");
        if (length >= 32) {
            bytes.replace(8, 4, std::string("\2\0\0\0", 4));
            std::string sealed = Resealed(bytes);
            sealed.back() = static_cast<char>(sealed.back() ^ 1);
            ExpectRefused(sealed, "its checksum does not match", std::to_string(length));
        }
    }
}

// A whole journal of another version, older or newer, cannot be weighed against the files: it
// is set aside, not applied and not thrown away.
TEST_F(BadJournal, AJournalOfAnotherVersionIsSetAsideUnapplied) {
    for (char version : {'\1', '\3'}) {
        ExpectRefused(Resealed(KeyFileJournal("HCONTACT.KEY").replace(8, 1, 1, version)),
                      "it is of another version of this program",
                      "version " + std::to_string(version), Outcome::kOtherVersion);
    }
}

TEST_F(BadJournal, ANameOutsideTheLogbooksFilesIsNeverApplied) {
    fs::create_directory(folder / "sub");
    Write(folder / "NOTES.TXT", "the operator's notes");
    const std::pair<std::string, std::string_view> cases[] = {
        {"..", "it names a file outside its folder"},
        {"../HCONTACT.KEY", "it names a file outside its folder"},
        {(top.Path() / "HCONTACT.KEY").string(), "it names a file outside its folder"},
        {"sub/HCONTACT.KEY", "it names a file outside its folder"},
        {"X..Y", "it names a file outside its folder"},
        {".", "it names a file outside its folder"},
        {std::string("HCONTACT.KEY\0/x", 15), "it names a file outside its folder"},
        {std::string(kJournalName), "it names a file outside its folder"},
        {"sub", "it names a file that is not one of the logbook's"},
        {"NOTES.TXT", "it names a file that is not one of the logbook's"},
        {"QXDELF04.DAT", "it names a file that is not one of the logbook's"},
    };
    for (const auto& [name, why] : cases)
        ExpectRefused(KeyFileJournal(name), why, name);

    std::string unnamed = KeyFileJournal("x");
    unnamed.erase(26, 1);
    PutAt(unnamed, 24, 0, 2);
    ExpectRefused(Resealed(unnamed), "it names a file outside its folder", "no name");

    JournaledFile contacts("HCONTACT.DAT", 0, 255);
    contacts.Change(0, {}, std::string(255, 'c'));
    JournaledFile keys("HCONTACT.KEY", 91, 13);
    keys.Change(0, keyBefore, keyAfter);
    std::string twice = EncodeJournal({keys, contacts});
    twice.replace(twice.find("HCONTACT.DAT"), 12, "hcontact.key");
    ExpectRefused(Resealed(twice), "it names a file twice", "twice, in another case");
}

// Positions in the key file's journal: the old and new length, the number of stretches, the
// first stretch's offset and length, and the second stretch's offset and length.
constexpr std::size_t kOldLengthAt = 26 + 12;
constexpr std::size_t kNewLengthAt = kOldLengthAt + 8;
constexpr std::size_t kStretchesAt = kNewLengthAt + 8;
constexpr std::size_t kOffsetAt = kStretchesAt + 4;
constexpr std::size_t kStretchLengthAt = kOffsetAt + 8;
constexpr std::size_t kSecondOffsetAt = kStretchLengthAt + 8 + 8 + 13;
constexpr std::size_t kSecondLengthAt = kSecondOffsetAt + 8;

TEST_F(BadJournal, AnImpossibleLengthIsNeverApplied) {
    struct Case {
        std::string what;
        std::size_t at;
        std::uint64_t value;
        int width;
        std::string_view why;
    };
    const std::uint64_t bound = 13 * kMaxJournaledRecords;
    const Case cases[] = {
        {"old length of 1 TiB", kOldLengthAt, std::uint64_t{1} << 40, 8,
         "it gives an impossible length"},
        {"new length of 2 GiB", kNewLengthAt, std::uint64_t{1} << 31, 8,
         "it gives an impossible length"},
        {"new length just over the bound", kNewLengthAt, bound + 1, 8,
         "it gives an impossible length"},
        {"new length past the last stretch", kNewLengthAt, 117, 8, "it gives an impossible length"},
        {"stretch past the new length", kSecondOffsetAt, 208, 8, "it gives an impossible length"},
        {"stretches overlapping", kSecondOffsetAt, 5, 8, "it gives an impossible length"},
        {"stretch of no bytes", kSecondLengthAt, 0, 8, "it gives an impossible length"},
        {"stretch longer than the journal", kStretchLengthAt, 70, 8, "its contents do not add up"},
        {"stretch of 4 GiB", kStretchLengthAt, std::uint64_t{1} << 32, 8,
         "it gives an impossible length"},
        {"stretches without end", kStretchesAt, 0xffffffff, 4, "its contents do not add up"},
        {"files without end", 12, 0xffffffff, 4, "its contents do not add up"},
        {"one file more", 12, 2, 4, "its contents do not add up"},
        {"no files", 12, 0, 4, "its contents do not add up"},
        {"name longer than the journal", 24, 0xffff, 2, "its contents do not add up"},
    };
    for (const Case& c : cases) {
        std::string bytes = KeyFileJournal("HCONTACT.KEY");
        PutAt(bytes, c.at, c.value, c.width);
        ExpectRefused(Resealed(bytes), c.why, c.what);
    }
    std::string longer = KeyFileJournal("HCONTACT.KEY");
    ExpectRefused(longer + "more", "its length does not match", "bytes past its end");
    ExpectRefused(Resealed(longer.insert(longer.size() - 8, "more")), "its contents do not add up",
                  "bytes past its last stretch");
}

// Journals made up to reach what they must not: a file outside the folder through a link, a
// file made through a dangling link, another file of the folder, a file of 2 GiB, a folder or a
// FIFO for a file of the logbook (and a FIFO for the journal), which must not hold the start.
// Nothing outside or inside the folder changes, no file appears, and the journal is set aside or
// removed with the reason.
TEST_F(BadJournal, AJournalNeverWritesWhereItShouldNot) {
    const fs::path outside = top.Path() / "outside.KEY";
    Write(outside, keyAfter + "the outside file");
    Write(folder / "NOTES.TXT", keyAfter + "the operator's notes");
    const fs::path keys = folder / "HCONTACT.KEY";
    struct Case {
        std::string what;
        std::function<void()> make;  // in place of the key file
        std::string name;            // the journal names
        Outcome outcome;
        std::string why;
    };
    const Case cases[] = {
        {"a link to a file outside", [&] { fs::create_symlink("../outside.KEY", keys); },
         "HCONTACT.KEY", Outcome::kSetAside, "HCONTACT.KEY is a link, not a plain file"},
        {"a dangling link", [&] { fs::create_symlink("../made.KEY", keys); }, "HCONTACT.KEY",
         Outcome::kSetAside, "HCONTACT.KEY is a link, not a plain file"},
        {"a folder", [&] { fs::create_directory(keys); }, "HCONTACT.KEY", Outcome::kSetAside,
         "HCONTACT.KEY is not a plain file"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(keys.c_str(), 0644), 0); }, "HCONTACT.KEY",
         Outcome::kSetAside, "HCONTACT.KEY is not a plain file"},
        {"another file of the folder", [] {}, "NOTES.TXT", Outcome::kDiscarded,
         "it names a file that is not one of the logbook's"},
    };
    for (const Case& c : cases) {
        const std::string keyBytes = Read(keys);
        fs::remove(keys);
        c.make();
        ExpectRefused(KeyFileJournal(c.name), c.why, c.what, c.outcome);
        EXPECT_FALSE(fs::exists(top.Path() / "made.KEY")) << c.what;
        fs::remove(keys);
        Write(keys, keyBytes);
    }

    JournaledFile huge("HCONTACT.DAT", 255, 255);
    huge.Change(0, std::string(255, 'a'), std::string(255, 'b'));
    std::string bytes = EncodeJournal({huge});
    PutAt(bytes, 26 + 12, std::uint64_t{1} << 31, 8);
    PutAt(bytes, 26 + 12 + 8, std::uint64_t{1} << 31, 8);
    ExpectRefused(Resealed(bytes), "it gives an impossible length", "2 GiB");

    ASSERT_EQ(::mkfifo((folder / kJournalName).c_str(), 0644), 0);
    const auto given = Files();
    EXPECT_EQ(journal->Recover().why, "it is not a journal of this program") << "a FIFO journal";
    auto expected = given;
    expected.erase("logbook/kestrel-journal");
    EXPECT_EQ(Files(), expected);
}

// Old bytes longer than what a recovery reads at a time go back whole.
TEST_F(JournalTest, ALongRunIsPutBackWhole) {
    const std::string before(300000, 'b');
    Write(folder / "HCONTACT.DAT", before);
    JournaledFile contacts("HCONTACT.DAT", before.size(), 255);
    contacts.Change(0, before, std::string(400000, 'z'));
    journal->Write({contacts});
    Write(folder / "HCONTACT.DAT", std::string(350000, 'z'));
    EXPECT_EQ(NextStart().outcome, Outcome::kUndone);
    EXPECT_EQ(Read(folder / "HCONTACT.DAT"), before);
}

// The order that makes the journal safe: it is on disk, and found in its folder, before the
// files change; and its removal is on disk before the next operation.
TEST_F(JournalTest, TheJournalAndItsFolderAreForcedOutBeforeWriteOrRemoveReturn) {
    IoCounters before = FileCounters();
    journal->Write(OperationJournal());
    EXPECT_EQ(FileCounters().syncs - before.syncs, 2u) << "the journal and the folder";
    EXPECT_EQ(FileCounters().writes - before.writes, 1u) << "one write of the whole journal";
    before = FileCounters();
    journal->Remove();
    EXPECT_EQ(FileCounters().syncs - before.syncs, 1u) << "the folder";
    EXPECT_FALSE(fs::exists(journal->Path()));
}

TEST_F(JournalTest, AJournalNotYetRecoveredIsNeverOverwritten) {
    journal->Write(OperationJournal());
    const std::string kept = Read(journal->Path());
    EXPECT_THROW(journal->Write({JournaledFile("HCONTACT.DAT", 0, 255)}), FileError);
    EXPECT_EQ(Read(journal->Path()), kept);
}

TEST_F(JournalTest, AChangeOfAFileTheJournalDoesNotCoverIsRefusedBeforeAnythingIsWritten) {
    const auto before = Files();
    EXPECT_THROW(journal->Write({JournaledFile("NOTES.TXT", 0, 255)}), std::invalid_argument);
    EXPECT_THROW(journal->Write({JournaledFile("HCONTACT.KEY", 0, 255)}), std::invalid_argument)
        << "records of another length";
    JournaledFile tooLong("QXDELF01.DAT", 32, 8);
    tooLong.Change(8 * kMaxJournaledRecords, {}, std::string(8, 'n'));
    EXPECT_THROW(journal->Write({tooLong}), FileError);
    EXPECT_EQ(Files(), before);
}

TEST(JournalEncoding, ChangesThatFollowOnAreOneStretchAndBadOnesAreRefused) {
    JournaledFile file("HCONTACT.KEY", 39, 13);
    file.Change(0, "abcdefghijklm", std::string(13, 'n'));
    file.Change(13, "nopqrstuvwxyz", std::string(13, 'o'));
    file.Change(39, "", std::string(13, 'p'));
    EXPECT_EQ(file.NewLength(), 52u);
    const std::string bytes = EncodeJournal({file});
    EXPECT_EQ(bytes[26 + 12 + 16], 2) << "two stretches";
    EXPECT_EQ(bytes.size(), 26u + 12 + 20 + 2 * 16 + 3 * 8 + 26 + 8);

    EXPECT_THROW(file.Change(26, "", "x"), std::invalid_argument) << "behind the last";
    EXPECT_THROW(file.Change(52, "x", "y"), std::invalid_argument) << "old bytes past the end";
    EXPECT_THROW(JournaledFile("A", 4, 1).Change(2, "a", "bcd"), std::invalid_argument)
        << "fewer old bytes than lie inside";
    EXPECT_THROW(EncodeJournal({JournaledFile("../HCONTACT.KEY", 0, 13)}), std::invalid_argument);
    EXPECT_THROW(EncodeJournal({JournaledFile("A", 0, 1), JournaledFile("a", 0, 1)}),
                 std::invalid_argument);
}

// The commit hands the journal its changes as the held records lie, cut anywhere: inside a piece,
// across the old length, at records of another length than the file's. The journal is the same.
TEST(JournalEncoding, AStretchIsJournaledTheSameHoweverItsChangesAreCut) {
    constexpr std::uint64_t kOldLength = 1300;
    std::string old(kOldLength - 100, 'o');
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<char>('a' + i % 23);
    std::string bytes(2000, 'n');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('A' + i * 7 % 26);
    constexpr std::uint64_t kFrom = 100;  // the stretch starts inside the first record
    auto journal = [&](const std::vector<std::size_t>& cuts) {
        JournaledFile file("HCONTACT.DAT", kOldLength, 255);
        std::size_t at = 0;
        for (std::size_t cut : cuts) {
            const std::size_t inside =
                static_cast<std::size_t>(std::min<std::uint64_t>(cut, kOldLength - kFrom) -
                                         std::min<std::uint64_t>(at, kOldLength - kFrom));
            file.Change(kFrom + at, std::string_view(old).substr(std::min(at, old.size()), inside),
                        std::string_view(bytes).substr(at, cut - at));
            at = cut;
        }
        return EncodeJournal({file});
    };
    const std::string whole = journal({bytes.size()});
    const struct {
        const char* what;
        std::vector<std::size_t> cuts;
    } cases[] = {
        {"at every byte of the old length", {1, 2, 3, 1199, 1200, 1201, 2000}},
        {"at the file's records", {155, 410, 665, 920, 1175, 1430, 2000}},
        {"at sectors", {412, 924, 1436, 1948, 2000}},
        {"at records of 13 bytes", {13, 26, 39, 1196, 1209, 1222, 1235, 2000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(journal(c.cuts), whole) << c.what;
}

}  // namespace
}  // namespace kestrel
