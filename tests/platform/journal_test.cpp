#include "platform/journal.hpp"

#include <gtest/gtest.h>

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

// Files of a small logbook: name, record length, and the records before the operation.
struct LogbookFile {
    std::string name;
    std::size_t recordLength;
    int records;
};
const LogbookFile kFiles[] = {
    {"HCONTACT.DAT", 255, 5}, {"HCONTACT.KEY", 13, 6}, {"QXDELF01.DAT", 8, 4}};

// The operation the tests cut short: records overwritten in all three files, records appended
// to the contact and key files, and the deleted-entry list cut to two records.
struct RecordChange {
    std::size_t file;  // index into kFiles
    int record;
};
const RecordChange kChanges[] = {{0, 2}, {0, 6}, {0, 7}, {1, 1}, {1, 3}, {1, 7}, {2, 1}, {2, 2}};
constexpr int kListRecordsAfter = 2;

std::string RecordText(std::size_t length, char fill, int record) {
    std::string text(length, fill);
    text.replace(0, std::min<std::size_t>(3, length), std::to_string(record % 1000));
    return text;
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
        journal.emplace(folder);
    }

    // Every file under the temporary folder, so that a file written outside the logbook folder
    // would show.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(top.Path())) {
            std::string name = fs::relative(entry.path(), top.Path()).string();
            files[name] = entry.is_regular_file() ? Read(entry.path()) : "(folder)";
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

    void Write(const fs::path& path, std::string_view bytes) const {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    void WriteBefore() const {
        fs::remove(folder / kJournalName);
        for (const LogbookFile& file : kFiles) {
            std::string bytes;
            for (int r = 1; r <= file.records; ++r)
                bytes += RecordText(file.recordLength, 'a', r);
            Write(folder / file.name, bytes);
        }
    }

    // What the data layer keeps of the files before the operation changes them.
    std::vector<JournaledFile> OperationJournal() const {
        std::vector<JournaledFile> files;
        for (const LogbookFile& file : kFiles) {
            files.push_back({file.name, fs::file_size(folder / file.name), {}});
        }
        for (const RecordChange& change : kChanges) {
            std::size_t length = kFiles[change.file].recordLength;
            std::uint64_t offset = (change.record - 1) * length;
            JournaledFile& kept = files[change.file];
            if (offset >= kept.oldLength) continue;
            kept.Keep(offset, Read(folder / kept.name).substr(offset, length));
        }
        JournaledFile& list = files[2];
        std::uint64_t cut = kListRecordsAfter * kFiles[2].recordLength;
        list.Keep(cut, Read(folder / list.name).substr(cut));
        return files;
    }

    // The operation's writes, each file forced out as it is closed.
    void ChangeFiles() const {
        for (std::size_t index = 0; index < std::size(kFiles); ++index) {
            RecordFile file =
                RecordFile::Open(folder / kFiles[index].name, kFiles[index].recordLength);
            for (const RecordChange& change : kChanges) {
                if (change.file != index) continue;
                file.Write(change.record, RecordText(file.RecordLength(), 'z', change.record));
            }
            file.Close();
        }
        fs::resize_file(folder / kFiles[2].name, kListRecordsAfter * kFiles[2].recordLength);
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

    testing::TempDir top;
    fs::path folder = top.Path() / "logbook";
    std::optional<RollbackJournal> journal;
};

TEST_F(JournalTest, AnOperationCutShortIsUndoneByteForByte) {
    const auto before = Files();
    const std::pair<std::string_view, bool> cases[] = {{"files changed", false},
                                                       {"the list removed as well", true}};
    for (auto [what, listRemoved] : cases) {
        journal->Write(OperationJournal());
        ChangeFiles();
        if (listRemoved) fs::remove(folder / kFiles[2].name);
        ASSERT_NE(Files(), before);

        JournalRecovery found = journal->Recover();
        EXPECT_EQ(found.outcome, Outcome::kUndone) << what;
        EXPECT_EQ(Files(), before) << what;
        EXPECT_EQ(journal->Recover().outcome, Outcome::kNone) << what;
    }
}

// The operation ended at each of its writes and syncs in turn, as a crash would end it: the
// next start finds the logbook as it was before, up to the journal's emptying, and as it is
// after from then on. A journal ended before its first write is there but empty, and holds
// nothing to undo; so does the emptied one, until its removal at the end of the run.
TEST_F(JournalTest, AnOperationEndedAtAnyEventLeavesTheBeforeOrTheAfterState) {
    const auto before = Files();
    const auto after = After();
    std::vector<Outcome> outcomes;
    std::uint64_t events = testing::FaultAtEveryEvent(
        [&] {
            WriteBefore();
            journal.emplace(folder);
        },
        [&] { Operation(); },
        [&](std::uint64_t k) {
            JournalRecovery found = RollbackJournal(folder).Recover();
            outcomes.push_back(found.outcome);
            EXPECT_FALSE(fs::exists(journal->Path())) << k;
            EXPECT_EQ(Files(), found.outcome == Outcome::kUndone || k == 1 ? before : after) << k;
        });
    EXPECT_EQ(Files(), after);
    ASSERT_EQ(outcomes.size(), events);
    ASSERT_GT(events, 5u);
    EXPECT_EQ(outcomes.front(), Outcome::kNone) << "an empty journal";
    for (std::uint64_t k = 2; k <= events - 2; ++k) {
        EXPECT_EQ(outcomes[k - 1], Outcome::kUndone) << "up to the journal's emptying: " << k;
    }
    for (std::uint64_t k = events - 1; k <= events; ++k) {
        EXPECT_EQ(outcomes[k - 1], Outcome::kNone) << "from its emptying forced out on: " << k;
    }
}

// The journal file a run has emptied serves its next operation: one write and one sync make the
// journal, one truncation and one sync empty it; the folder is forced out only when the file
// is made.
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
    EXPECT_EQ(FileCounters().syncs - before.syncs, 2u);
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
            journal.emplace(folder);
            journal->Write(OperationJournal());
            ChangeFiles();
        },
        [&] { journal->Recover(); },
        [&](std::uint64_t k) {
            RollbackJournal again(folder);
            Outcome outcome = again.Recover().outcome;
            EXPECT_TRUE(outcome == Outcome::kUndone || outcome == Outcome::kNone) << k;
            EXPECT_EQ(Files(), before) << k;
            EXPECT_EQ(again.Recover().outcome, Outcome::kNone) << k;
        });
    EXPECT_EQ(Files(), before);
    EXPECT_GT(events, 10u);
}

// A journal that does not check out: the files stay as the operation left them, nothing is
// written anywhere else, and the journal goes with the reason.
class BadJournal : public JournalTest {
protected:
    BadJournal() : after(After()), key(Read(folder / "HCONTACT.KEY").substr(0, 13)) { Operation(); }

    // A journal of the key file under name, its first record's old bytes kept: applied, it
    // would change the file as the operation left it.
    std::string KeyFileJournal(std::string_view name) const {
        std::string bytes = EncodeJournal({{std::string(name.size(), 'x'), 78, {{0, key}}}});
        bytes.replace(26, name.size(), name);
        return Resealed(bytes);
    }

    void ExpectDiscarded(const std::string& bytes, std::string_view why, const std::string& what) {
        Write(folder / kJournalName, bytes);
        JournalRecovery found = journal->Recover();
        EXPECT_EQ(found.outcome, Outcome::kDiscarded) << what;
        if (!why.empty()) {
            EXPECT_EQ(found.why, why) << what;
        }
        EXPECT_EQ(Files(), after) << what;
    }

    std::map<std::string, std::string> after;
    std::string key;
};

TEST_F(BadJournal, CutShortAtAnyLengthOrWithAnyByteChangedIsNeverApplied) {
    const std::string valid = KeyFileJournal("HCONTACT.KEY");
    Write(folder / kJournalName, "");
    EXPECT_EQ(journal->Recover().outcome, Outcome::kNone) << "an empty one holds nothing";
    EXPECT_EQ(Files(), after);
    for (std::size_t length = 1; length < valid.size(); ++length) {
        ExpectDiscarded(valid.substr(0, length), "it is cut short", std::to_string(length));
    }
    for (std::size_t at = 0; at < valid.size(); ++at) {
        std::string changed = valid;
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        ExpectDiscarded(changed, "", "byte " + std::to_string(at));
    }
}

TEST_F(BadJournal, RandomBytesAreNeverApplied) {
    std::mt19937 random(13);
    for (std::size_t length : {1, 31, 32, 100, 70000}) {
        std::string bytes(length, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        ExpectDiscarded(bytes, "it is not a journal of this program", std::to_string(length));
        bytes.replace(0, 8, "KESTRELJ");
        if (length >= 32) {
            bytes.replace(8, 4, std::string("\1\0\0\0", 4));
            std::string sealed = Resealed(bytes);
            sealed.back() = static_cast<char>(sealed.back() ^ 1);
            ExpectDiscarded(sealed, "its checksum does not match", std::to_string(length));
        }
    }
    ExpectDiscarded(KeyFileJournal("HCONTACT.KEY").replace(8, 1, "\2"),
                    "it is of a version this program does not know", "version 2");
}

TEST_F(BadJournal, ANameOutsideTheFolderIsNeverApplied) {
    fs::create_directory(folder / "sub");
    after = Files();
    const std::pair<std::string, std::string_view> cases[] = {
        {"..", "it names a file outside its folder"},
        {"../HCONTACT.KEY", "it names a file outside its folder"},
        {(top.Path() / "HCONTACT.KEY").string(), "it names a file outside its folder"},
        {"sub/HCONTACT.KEY", "it names a file outside its folder"},
        {"X..Y", "it names a file outside its folder"},
        {".", "it names a file outside its folder"},
        {std::string("HCONTACT.KEY\0/x", 15), "it names a file outside its folder"},
        {std::string(kJournalName), "it names a file outside its folder"},
        {"sub", "it names something that is not a file"},
    };
    for (const auto& [name, why] : cases)
        ExpectDiscarded(KeyFileJournal(name), why, name);

    std::string unnamed = KeyFileJournal("x");
    unnamed.erase(26, 1);
    PutAt(unnamed, 24, 0, 2);
    ExpectDiscarded(Resealed(unnamed), "it names a file outside its folder", "no name");

    std::string twice = EncodeJournal({{"HCONTACT.KEY", 78, {}}, {"HCONTACT.DAT", 78, {}}});
    twice.replace(26 + 12 + 12 + 2, 12, "HCONTACT.KEY");
    ExpectDiscarded(Resealed(twice), "it names a file twice", "twice");
}

// Positions in the key file's journal: the old length, the number of runs, the run's offset
// and length, and the old bytes.
constexpr std::size_t kOldLengthAt = 26 + 12;
constexpr std::size_t kRunsAt = kOldLengthAt + 8;
constexpr std::size_t kOffsetAt = kRunsAt + 4;
constexpr std::size_t kRunLengthAt = kOffsetAt + 8;

TEST_F(BadJournal, AnImpossibleLengthIsNeverApplied) {
    struct Case {
        std::string what;
        std::size_t at;
        std::uint64_t value;
        int width;
        std::string_view why;
    };
    const Case cases[] = {
        {"old length of 1 TiB", kOldLengthAt, std::uint64_t{1} << 40, 8,
         "it gives an impossible length"},
        {"old length just over the limit", kOldLengthAt, kMaxJournaledLength + 1, 8,
         "it gives an impossible length"},
        {"run past the old length", kOffsetAt, 70, 8, "it gives an impossible length"},
        {"run longer than the journal", kRunLengthAt, 70, 4, "its contents do not add up"},
        {"run of 4 GiB", kRunLengthAt, 0xffffffff, 4, "it gives an impossible length"},
        {"runs without end", kRunsAt, 0xffffffff, 4, "its contents do not add up"},
        {"files without end", 12, 0xffffffff, 4, "its contents do not add up"},
        {"one file more", 12, 2, 4, "its contents do not add up"},
        {"no files", 12, 0, 4, "its contents do not add up"},
        {"name longer than the journal", 24, 0xffff, 2, "its contents do not add up"},
    };
    for (const Case& c : cases) {
        std::string bytes = KeyFileJournal("HCONTACT.KEY");
        PutAt(bytes, c.at, c.value, c.width);
        ExpectDiscarded(Resealed(bytes), c.why, c.what);
    }
    std::string longer = KeyFileJournal("HCONTACT.KEY");
    ExpectDiscarded(longer + "more", "its length does not match", "bytes past its end");
    ExpectDiscarded(Resealed(longer.insert(longer.size() - 8, "more")),
                    "its contents do not add up", "bytes past its last run");
}

// Old bytes longer than what a recovery reads at a time go back whole.
TEST_F(JournalTest, ALongRunIsPutBackWhole) {
    const std::string before(300000, 'b');
    Write(folder / "HCONTACT.DAT", before);
    JournaledFile contacts{"HCONTACT.DAT", before.size(), {}};
    contacts.Keep(0, before);
    journal->Write({contacts});
    Write(folder / "HCONTACT.DAT", std::string(400000, 'z'));
    EXPECT_EQ(journal->Recover().outcome, Outcome::kUndone);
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
    EXPECT_THROW(journal->Write({{"HCONTACT.DAT", 0, {}}}), FileError);
    EXPECT_EQ(Read(journal->Path()), kept);
}

TEST(JournalEncoding, RunsThatFollowOnAreKeptAsOneAndBadContentsAreRefused) {
    JournaledFile file{"HCONTACT.KEY", 39, {}};
    file.Keep(0, "abc");
    file.Keep(3, "def");
    file.Keep(13, "ghi");
    file.Keep(20, "");
    ASSERT_EQ(file.runs.size(), 2u);
    EXPECT_EQ(file.runs[0].bytes, "abcdef");
    EXPECT_EQ(file.runs[1].offset, 13u);

    EXPECT_THROW(EncodeJournal({{"../HCONTACT.KEY", 0, {}}}), std::invalid_argument);
    EXPECT_THROW(EncodeJournal({{"A", 0, {}}, {"A", 0, {}}}), std::invalid_argument);
    EXPECT_THROW(EncodeJournal({{"A", 4, {{2, "abc"}}}}), std::invalid_argument);
    EXPECT_THROW(EncodeJournal({{"A", kMaxJournaledLength + 1, {}}}), std::invalid_argument);
}

}  // namespace
}  // namespace kestrel
