// The index rebuild as the programs run it on the files of a logbook: kwrank5 sorts the data
// file into QXALPHA.KEY, kwrank2 builds the key file from it, and control goes where the action
// code says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/start_values.hpp"
#include "platform/exit_status.hpp"
#include "rank_harness.hpp"
#include "shared/call_key.hpp"
#include "shared/key_index.hpp"
#include "shared/rebuild_request.hpp"
#include "shared/record_layout.hpp"
#include "shared/sorted_list.hpp"
#include "suite/programs.hpp"
#include "support/fault_injection.hpp"
#include "support/file_size_limit.hpp"
#include "support/sort_fakes.hpp"

namespace kestrel {
namespace {

using testing::Contact;
using testing::KeyRow;
using testing::LogbookFixture;
using testing::RankTest;

namespace fs = std::filesystem;

constexpr std::size_t kContactLength = contact_record::kLength;
constexpr std::string_view kPressEnter = ", press  ENTER  ";

std::string KeyOfRecord(const std::string& contacts, int record) {
    return CallKeyOf(std::string_view(contacts).substr(
        static_cast<std::size_t>(record - 1) * kContactLength, kContactLength));
}

// Walks the key file from its header by its links alone, checking on the way that every child
// names its parent and its side; the records in the order of the walk.
void Walk(const std::vector<KeyRow>& rows, int node, int parent, char side, int depth,
          std::vector<int>& order) {
    if (node == 0) return;
    ASSERT_LT(depth, 15) << "the tree is not balanced";
    ASSERT_LE(static_cast<std::size_t>(node), rows.size());
    const KeyRow& row = rows[static_cast<std::size_t>(node - 1)];
    ASSERT_EQ(row.parent, parent) << "record " << node;
    ASSERT_EQ(row.side, side) << "record " << node;
    Walk(rows, row.left, node, 'L', depth + 1, order);
    order.push_back(node);
    Walk(rows, row.right, node, 'R', depth + 1, order);
}

// The key file of the folder holds every contact with a call once, in key order, as the
// balanced tree over the sorted list in the current folder; the walk is given back.
std::vector<int> ExpectSoundIndex(const LogbookFixture& data, const LogbookFixture& current,
                                  std::string_view keyFile = "HCONTACT.KEY") {
    std::string contacts = data.Read("HCONTACT.DAT");
    int count = static_cast<int>(contacts.size() / kContactLength);
    SortedListReading list = ReadSortedList(current.Read("QXALPHA.KEY"), count);
    EXPECT_TRUE(list.Sound()) << list.fault;
    std::vector<KeyRow> rows = data.KeyRows(keyFile);
    EXPECT_FALSE(rows.empty());
    if (rows.empty()) return {};
    EXPECT_EQ(rows[0].left, 0);
    EXPECT_EQ(rows[0].parent, 0);
    std::vector<int> order;
    Walk(rows, rows[0].right, 1, 'R', 0, order);

    std::vector<int> withCall;
    for (int r = 2; r <= count; ++r) {
        std::string_view record = std::string_view(contacts).substr(
            static_cast<std::size_t>(r - 1) * kContactLength, kContactLength);
        if (!IsBlankText(FieldText(record, contact_record::kStation))) withCall.push_back(r);
    }
    EXPECT_EQ(std::set<int>(order.begin(), order.end()),
              std::set<int>(withCall.begin(), withCall.end()));
    EXPECT_EQ(order.size(), withCall.size()) << "a record twice in the tree";
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LE(KeyOfRecord(contacts, order[i - 1]), KeyOfRecord(contacts, order[i]))
            << "records " << order[i - 1] << " and " << order[i];
    }
    std::vector<int> listed(list.records.begin() + (list.records.empty() ? 0 : 1),
                            list.records.end());
    EXPECT_EQ(order, listed) << "the tree gives the order of the list";
    for (const KeyRow& expected : testing::BalancedTree(listed)) {
        if (expected.record != 1) {
            EXPECT_EQ(rows.at(static_cast<std::size_t>(expected.record - 1)), expected);
        }
    }
    return order;
}

class Rebuild : public RankTest {
protected:
    Rebuild() { harness.Probe("kwrank0"); }

    // The message lines 22 to 25 of a screen as one text, each line without its trailing blanks.
    static std::string MessageLines(const std::string& screen) {
        std::string text;
        for (int row = 22; row <= 25; ++row) {
            std::string line = RowOf(screen, row);
            line.erase(line.find_last_not_of(' ') + 1);
            if (!line.empty()) text += (text.empty() ? "" : " ") + line;
        }
        return text;
    }

    // The last run waited for one key, after the sort, on the notice of the wide index.
    void ExpectToldNowWide() const {
        ASSERT_EQ(WaitScreens().size(), 1u);
        const std::string screen = WaitScreens()[0];
        EXPECT_EQ(RowOf(screen, 1).substr(0, 19), "File is Sorted ... ");
        EXPECT_EQ(MessageLines(screen), std::string(kNowWideNotice) + ".  Press a key.");
    }
};

TEST_F(Rebuild, SortsInOneSectionOrMergesSeveralAndBuildsTheTree) {
    struct Case {
        int records;
        std::string firstListLine;
        std::vector<std::string> sectionFiles;
    };
    const Case cases[] = {
        {999, "      1\r\n", {}},
        {1000, "      1\r\n", {"QXKEY01.key"}},
        {1001, " 1 \r\n", {"QXKEY01.key", "QXKEY02.key"}},
    };
    // The data on drive B:, so that the data path and the current folder are told apart.
    block.dataPath = "B:";
    LogbookFixture data(harness.MapDrive('B'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        data.WriteContacts(testing::RandomContacts(c.records - 1, 1000 + c.records));
        data.WriteDeletedList(c.records, {});
        block.recordCount[1] = c.records;
        block.actionCode = 411;
        Run("kwrank5");
        EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank5", "kwrank2", "kwhub"}));
        EXPECT_EQ(harness.Row(1).substr(0, 19), "File is Sorted ... ");
        EXPECT_EQ(files.Read("QXALPHA.KEY").substr(0, c.firstListLine.size()), c.firstListLine);
        for (std::string_view name : {"QXKEY01.key", "QXKEY02.key"}) {
            bool written = std::count(c.sectionFiles.begin(), c.sectionFiles.end(), name) != 0;
            EXPECT_EQ(fs::exists(data.Path(name)), written) << name;
            EXPECT_FALSE(fs::exists(files.Path(name))) << name << " outside the data path";
            fs::remove(data.Path(name));
        }
        ExpectSoundIndex(data, files);
        EXPECT_EQ(data.ListValues(), (std::vector<double>{static_cast<double>(c.records), 2}));
    }
}

TEST_F(Rebuild, EqualKeysKeepTheOrderOfTheirSections) {
    std::vector<Contact> contacts;
    for (int i = 0; i < 2599; ++i)
        contacts.push_back({.call = i % 3 == 0 ? "K2XY" : "W1AW"});
    WriteLogbook(contacts);
    block.actionCode = 412;
    Run("kwrank5");
    std::vector<int> order = ExpectSoundIndex(files, files);
    std::string records = files.Read("HCONTACT.DAT");
    auto section = [](int record) { return (record - 1) / 1000; };
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (KeyOfRecord(records, order[i - 1]) == KeyOfRecord(records, order[i])) {
            ASSERT_LE(section(order[i - 1]), section(order[i])) << "entry " << i + 1;
        }
    }
}

TEST_F(Rebuild, ListsEmptyRecordsAsDeletedAndGivesAContactWithoutAKeyItsKey) {
    WriteLogbook({{.call = "K2XY"},
                  {.call = ""},
                  {.call = "W1AW", .key = " "},
                  {.call = "DL1ABC"},
                  {.call = ""},
                  {.call = "N8QQ"},
                  {.call = ""}});
    // An old key file whose records the new tree does not reach keep their bytes.
    files.Write("HCONTACT.KEY", std::string(13 * 8, 'x'));
    const std::string before = files.Read("HCONTACT.DAT");
    block.actionCode = 412;
    Run("kwrank5");

    EXPECT_EQ(files.ListValues(), (std::vector<double>{8, 5, 3, 6, 8}));
    std::string after = files.Read("HCONTACT.DAT");
    EXPECT_EQ(KeyOfRecord(after, 4), CallKey("W1AW", false));
    std::string mended = before;
    PutField(mended, 3 * kContactLength + contact_record::kCallKey.position,
             contact_record::kCallKey.length, CallKey("W1AW", false));
    EXPECT_EQ(after, mended) << "only the missing key is written";
    EXPECT_EQ(ExpectSoundIndex(files, files), (std::vector<int>{4, 2, 7, 5}));
    const std::string keys = files.Read("HCONTACT.KEY");
    for (int r : {3, 6, 8})
        EXPECT_EQ(keys.substr(static_cast<std::size_t>(r - 1) * 13, 13), std::string(13, 'x'));
}

TEST_F(Rebuild, HandsOnAsTheActionCodeSays) {
    struct Case {
        std::int16_t actionCode;
        std::vector<std::string> chain;
    };
    const Case cases[] = {
        {411, {"kwrank5", "kwrank2", "kwhub"}},
        {412, {"kwrank5", "kwrank2", "kwdesk"}},
        {1, {"kwrank5", "kwrank2", "kwrank0"}},
    };
    for (const Case& c : cases) {
        WriteLogbook(testing::RandomContacts(20, 5));
        files.Write("HCONTACT.KEY", "");
        block.actionCode = c.actionCode;
        block.fileSelector = block.keyFileSelector = 1;
        EXPECT_EQ(Run("kwrank5"), 0);
        EXPECT_EQ(Chain(), c.chain) << c.actionCode;
        EXPECT_EQ(Handed().actionCode, c.actionCode);
        EXPECT_EQ(Handed().fileSelector, 1);
        EXPECT_EQ(Handed().keyFileSelector, 1);
        ExpectSoundIndex(files, files);
    }
}

std::string CountyRecord(std::string_view key) {
    return testing::RecordWith(county_record::kLength, {{county_record::kKey, key}});
}

TEST_F(Rebuild, IndexesTheCountyFileAndEndsTheRunFor513) {
    files.Write("hmcounty.DAT", CountyRecord("") + CountyRecord("OH FRANKLIN") + CountyRecord("") +
                                    CountyRecord("NY ALBANY") + CountyRecord("OH ADAMS"));
    block.recordCount[4] = 5;
    block.actionCode = 513;
    EXPECT_EQ(Run("kwrank5"), exit_status::kOk);
    EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank5", "kwrank2"}));
    EXPECT_EQ(files.Read("QXALPHA.KEY"), "      1\r\n      4\r\n      5\r\n      2\r\n      0\r\n");
    EXPECT_EQ(files.ListValues("QXDELF04.DAT"), (std::vector<double>{5, 3, 3}));
    EXPECT_EQ(testing::InKeyOrder(files.KeyRows("Hmcounty.KEY")), (std::vector<int>{4, 5, 2}));
    EXPECT_FALSE(fs::exists(files.Path("HCONTACT.KEY")));
}

TEST_F(Rebuild, AnEmptyFileGoesBackToTheMenuWithNothingWritten) {
    for (std::string_view contacts : {"", " "}) {
        files.Write("HCONTACT.DAT", contacts);
        files.Write("HCONTACT.KEY", std::string(13, '\0'));
        auto before = Snapshot();
        block.actionCode = 412;
        block.recordCount[1] = 3;
        Run("kwrank5");
        EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank5", "kwhub"}));
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(Rebuild, RefusesAFileOfMoreRecordsThanAnIndexHoldsAndKeepsItsFiles) {
    WriteLogbook(testing::RandomContacts(30, 9));
    files.Write("QXALPHA.KEY", " 1 \r\n 0 \r\n");
    for (double count : {1000001.0, 1000002.0, 2500000.0}) {
        SCOPED_TRACE(count);
        auto before = Snapshot();
        block.recordCount[1] = count;
        block.actionCode = 1;
        block.fileSelector = block.keyFileSelector = 1;
        Run("kwrank5", "{Enter}");
        EXPECT_EQ(Snapshot(), before);
        ASSERT_EQ(WaitScreens().size(), 1u);
        const std::string message = "Cannot sort " + std::to_string(static_cast<int>(count)) +
                                    " records: an index holds 1000000 at most";
        EXPECT_EQ(RowOf(WaitScreens()[0], 1).substr(0, 23), "File is NOT Sorted ... ");
        EXPECT_EQ(RowOf(WaitScreens()[0], 24).substr(0, message.size()), message);
        EXPECT_EQ(RowOf(WaitScreens()[0], 25).substr(0, 77),
                  "The key file and the deleted-entry list are kept as they were" +
                      std::string(kPressEnter));
        EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank5", "kwhub"}));
        EXPECT_EQ(Handed().actionCode, 0);
    }
}

// The logbook's request for the rebuild goes with the refusal: every start would meet it again.
// Ten thousand records, counted from the file's length, are more than narrow links name: the
// rebuild writes the wide form, whole, and tells the operator so once.
TEST_F(Rebuild, AContactFileOfTenThousandRecordsCountedFromItsLengthGetsTheWideForm) {
    WriteLogbook(testing::RandomContacts(9999, 3));
    files.Write("kestrel-rebuild", "");
    block.recordCount[1] = 0;
    block.actionCode = 412;
    Run("kwrank5", "{Enter}");
    ExpectToldNowWide();
    const std::string keys = files.Read("HCONTACT.KEY");
    EXPECT_TRUE(keys.starts_with(kWideKeyMark));
    EXPECT_EQ(keys.size(), 10000u * kWideKeyFileFormat.RecordLength());
    EXPECT_EQ(testing::LogbookFaults(files), std::vector<std::string>{});
    EXPECT_EQ(HandedTo(), "kwdesk");
}

// A logbook of 20,000 contacts, past the ten section files of one that fits the narrow key file,
// every tenth contact deleted and one without its key: the sort keeps its sections in memory
// and writes none to disk, mends the key, lists the deleted records, and the rebuild puts a
// sound index of the wide form in place of the narrow one.
TEST_F(Rebuild, RebuildsTwentyThousandContactsIntoTheWideFormAndOnesThatFitIntoTheNarrow) {
    std::vector<Contact> contacts = testing::RandomContacts(20000, 22);
    std::vector<double> deleted;
    for (std::size_t i = 9; i < contacts.size(); i += 10) {
        contacts[i] = {.call = ""};
        deleted.push_back(static_cast<double>(i + 2));
    }
    contacts[12345].key = " ";
    WriteLogbook(testing::RandomContacts(9998, 4));
    files.WriteContacts(contacts);
    block.recordCount[1] = 20001;
    block.actionCode = 412;
    Run("kwrank5", "{Enter}");
    ExpectToldNowWide();
    EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank5", "kwrank2", "kwdesk"}));
    const std::string keys = files.Read("HCONTACT.KEY");
    EXPECT_TRUE(keys.starts_with(kWideKeyMark));
    // Up to the last record listed: record 20001 is deleted.
    EXPECT_EQ(keys.size(), 20000u * kWideKeyFileFormat.RecordLength());
    EXPECT_EQ(testing::LogbookFaults(files), std::vector<std::string>{});
    EXPECT_EQ(KeyOfRecord(files.Read("HCONTACT.DAT"), 12347), CallKey(contacts[12345].call, false));
    std::vector<double> list = files.ListValues();
    ASSERT_EQ(list.size(), 2 + deleted.size());
    EXPECT_EQ(list[0], 20001);
    std::sort(list.begin() + 2, list.end());
    EXPECT_EQ(std::vector<double>(list.begin() + 2, list.end()), deleted);
    EXPECT_EQ(testing::FilesNamedWith(files.Path("."), "QXKEY"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(files.Path(std::string(kRebuildMarkerName))));

    // A rebuild that stays wide has nothing to tell (no key waited for), nor has one that stays
    // narrow or goes back to the narrow form below.
    const std::string wide = files.Read("HCONTACT.KEY");
    Run("kwrank5");
    EXPECT_TRUE(WaitScreens().empty());
    EXPECT_EQ(files.Read("HCONTACT.KEY"), wide);

    // Cut back to what the narrow form holds, the logbook gets it again from the rebuild, byte
    // for byte as a rebuild over no key file writes it.
    files.Write("HCONTACT.DAT", files.Read("HCONTACT.DAT").substr(0, 9999 * kContactLength));
    files.WriteDeletedList(9999, {});
    block.recordCount[1] = 9999;
    Run("kwrank5");
    const std::string narrow = files.Read("HCONTACT.KEY");
    EXPECT_EQ(narrow.size(), 9999u * kKeyFileFormat.RecordLength());
    EXPECT_EQ(testing::LogbookFaults(files), std::vector<std::string>{});
    fs::remove(files.Path("HCONTACT.KEY"));
    files.WriteDeletedList(9999, {});
    Run("kwrank5");
    EXPECT_EQ(files.Read("HCONTACT.KEY"), narrow);
}

// A disk that fills up under the rebuild, in the sort's section files, its sorted list or the
// key file: the work files are removed, the logbook is as it was but for its request for the
// rebuild, which stays for the next start, and control goes back to the menu.
TEST_F(Rebuild, ADiskThatFillsUpLeavesNoWorkFilesAndKeepsTheRequest) {
    struct Case {
        std::string what;
        int contacts;
        bool requested;  // by kwdesk, before it handed control to the rebuild
        rlim_t limit;
        std::string failure;
        std::vector<std::string> chain;
    };
    const Case cases[] = {
        {"a section file",
         1500,
         false,
         5000,
         "Cannot write QXKEY01.key: File too large.",
         {"kwrank5", "kwhub"}},
        {"the list",
         20,
         true,
         16,
         "Cannot write QXALPHA.KEY: File too large.",
         {"kwrank5", "kwhub"}},
        {"the list of a logbook past ten sections",
         12000,
         true,
         60000,
         "Cannot write QXALPHA.KEY: File too large.",
         {"kwrank5", "kwhub"}},
        {"the key file",
         20,
         true,
         250,
         "Cannot save HCONTACT.KEY: File too large.",
         {"kwrank5", "kwrank2", "kwhub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(files.Path(".")))
            fs::remove(entry.path());
        WriteLogbook(testing::RandomContacts(c.contacts, 7));
        if (c.requested) files.Write(std::string(kRebuildMarkerName), "");
        auto before = Snapshot();
        block.actionCode = c.requested ? 412 : 1;
        block.fileSelector = block.keyFileSelector = 1;
        {
            testing::FileSizeLimit full(c.limit);
            Run("kwrank5", "{Enter}");
        }
        EXPECT_EQ(Chain(), c.chain);
        EXPECT_EQ(Handed().actionCode, 0);
        EXPECT_TRUE(fs::exists(files.Path(std::string(kRebuildMarkerName))));
        fs::remove(files.Path(std::string(kRebuildMarkerName)));
        if (c.what == "the key file") fs::remove(files.Path("QXALPHA.KEY"));
        if (c.requested)
            std::erase_if(before,
                          [](const auto& file) { return file.first == kRebuildMarkerName; });
        EXPECT_EQ(Snapshot(), before) << "no work file left, the logbook as it was";
        ASSERT_EQ(WaitScreens().size(), 1u);
        const std::string screen = WaitScreens()[0];
        EXPECT_EQ(RowOf(screen, 1).substr(0, 23), "File is NOT Sorted ... ");
        const std::string message = MessageLines(screen);
        EXPECT_NE(message.find(c.failure), std::string::npos) << message;
        EXPECT_NE(message.find(kRebuildAskedAgain), std::string::npos) << message;
    }
}

// A disk that fills up as the tenth section file is written, nine written before it: all ten
// go, the operator is told, and the request for the rebuild stays.
TEST_F(Rebuild, ADiskThatFillsUpAtTheTenthSectionFileLeavesNoWorkFiles) {
    WriteLogbook(testing::RandomContacts(9100, 7));
    files.Write(std::string(kRebuildMarkerName), "");
    auto before = Snapshot();
    block.actionCode = 412;
    block.fileSelector = block.keyFileSelector = 1;
    {
        testing::WriteFailure full("QXKEY010.key");
        Run("kwrank5", "{Enter}");
    }
    EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank5", "kwhub"}));
    EXPECT_TRUE(Snapshot() == before)
        << "no work file left, the logbook and its request as they were";
    ASSERT_EQ(WaitScreens().size(), 1u);
    const std::string message = MessageLines(WaitScreens()[0]);
    EXPECT_NE(message.find("Cannot write QXKEY010.key: No space left on device."),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(kRebuildAskedAgain), std::string::npos) << message;
}

// A new key file in a folder that cannot be forced out is used, the operator told that a power
// cut may yet undo it, and the logbook keeps asking for the rebuild until one is on the disk.
TEST_F(Rebuild, AKeyFileAPowerCutMayUndoIsToldAndTheRequestKept) {
    WriteLogbook(testing::RandomContacts(20, 7));
    files.Write("HCONTACT.KEY", "");
    files.Write(std::string(kRebuildMarkerName), "");
    block.actionCode = 411;
    {
        testing::FolderSyncFailure failing;
        Run("kwrank5", "{Enter}");
    }
    EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank5", "kwrank2", "kwhub"}));
    ExpectSoundIndex(files, files);
    EXPECT_TRUE(fs::exists(files.Path(std::string(kRebuildMarkerName))));
    ASSERT_EQ(WaitScreens().size(), 1u);
    const std::string screen = WaitScreens()[0];
    EXPECT_EQ(RowOf(screen, 1).substr(0, 19), "File is Sorted ... ");
    const std::string message = MessageLines(screen);
    EXPECT_EQ(message.substr(0, 74),
              "HCONTACT.KEY is saved, but its folder could not be forced out to the disk ");
    EXPECT_NE(message.find(kRebuildAskedAgain), std::string::npos) << message;

    // A request of the rebuild's own that a power cut may take away: nothing is rebuilt.
    fs::remove(files.Path(std::string(kRebuildMarkerName)));
    files.Write("HCONTACT.KEY", "");
    block.actionCode = 1;
    block.fileSelector = block.keyFileSelector = 1;
    {
        testing::FolderSyncFailure failing;
        Run("kwrank5", "{Enter}");
    }
    EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank5", "kwhub"}));
    EXPECT_EQ(files.Read("HCONTACT.KEY"), "");
    EXPECT_TRUE(fs::exists(files.Path(std::string(kRebuildMarkerName))));
    EXPECT_NE(MessageLines(WaitScreens().at(0)).find(kRebuildAskedAgain), std::string::npos);
}

TEST_F(Rebuild, TellsOfAFileWithoutAnIndexAndGoesOnWithTheNext) {
    // kwrank5 handed a file that has no key file gives it back to kwrank0, which goes on.
    WriteLogbook(testing::RandomContacts(3, 4));
    auto before = Snapshot();
    block.actionCode = 1;
    block.fileSelector = block.keyFileSelector = 2;
    block.recordCount[2] = 5;
    Run("kwrank5", "{Enter}");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(RowOf(WaitScreens().at(0), 24).substr(0, 31), "File 2 has no index to rebuild ");
    EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank5", "kwrank0"}));
    EXPECT_EQ(Handed().actionCode, 1);
}

TEST_F(Rebuild, OnOneDriveAsksForTheDataDisketteThenTheProgramDiskette) {
    block.dataPath = block.programPath = "A:";
    LogbookFixture data(harness.MapDrive('A'));
    data.WriteContacts(testing::RandomContacts(1000, 2));
    data.WriteDeletedList(1001, {});
    data.Write("hmcounty.DAT", CountyRecord("") + CountyRecord("OH ADAMS"));
    struct Case {
        std::int16_t actionCode;
        std::string data;
    };
    for (const Case& c : {Case{411, " DATA "}, Case{513, " COUNTY DATA "}}) {
        SCOPED_TRACE(c.data);
        block.recordCount = {0, 1001, 0, 0, 2};
        block.actionCode = c.actionCode;
        Run("kwrank5", "{Enter}{Enter}{Enter}{Enter}");
        std::vector<std::string> screens = WaitScreens();
        ASSERT_EQ(screens.size(), 4u);
        const std::string prompt = "Insert ", drive = " diskette into Drive A";
        for (std::size_t i = 0; i < 4; ++i) {
            std::string diskette = i % 2 == 0 ? c.data : " PROGRAM ";
            EXPECT_EQ(RowOf(screens[i], 25).substr(0, 7 + diskette.size() + drive.size()),
                      prompt + diskette + drive)
                << "prompt " << i;
        }
        if (c.actionCode == 411) {
            // What the sort showed last stands above the prompt for the program diskette.
            EXPECT_EQ(RowOf(screens[1], 1).substr(0, 24), "Sorting File Section # 2");
            EXPECT_EQ(RowOf(screens[1], 5).substr(0, 21), "Writing Array to Disk");
            EXPECT_EQ(RowOf(screens[1], 7).substr(0, 30), "Writing Combined File to Disk ");
            ExpectSoundIndex(data, files);
        } else {
            EXPECT_EQ(testing::InKeyOrder(data.KeyRows("Hmcounty.KEY")), (std::vector<int>{2}));
        }
    }
}

// The build line and the level walked to, as the first screen kwrank2 shows.
TEST(TreeBuildScreen, ShowsTheBuildLineAndTheLevelOnLine25) {
    testing::SuiteHarness harness;
    testing::RecordingTerminal terminal;
    Suite suite(Platform{terminal, harness.clock, *harness.drives, harness.printer});
    RegisterPrograms(suite);
    suite.Register("kwrank0", [](Context&) { return EndRun(0); });
    LogbookFixture files(harness.folder.Path());
    files.WriteContacts(testing::RandomContacts(5, 8));
    files.Write("QXALPHA.KEY",
                SortedListText(std::vector<int>{1, 2, 3, 4, 5, 6}, ListNumberForm::Plain));
    suite.Register("caller", [](Context& ctx) {
        SetStartValues(ctx.st);
        ctx.st.actionCode = 1;
        ctx.st.fileSelector = ctx.st.keyFileSelector = 1;
        ctx.st.recordCount[1] = 6;
        return HandOver(ctx.st, "kwrank2");
    });
    EXPECT_EQ(suite.Run("caller"), 0);
    // The caller's empty screen goes out at its hand-over; kwrank2's first screen follows.
    ASSERT_GE(terminal.shown.size(), 2u);
    EXPECT_EQ(terminal.shown[1][24].substr(0, 73), std::string(14, ' ') +
                                                       " Building Binary Tree File, please  WAIT " +
                                                       std::string(9, ' ') + "Level  0 ");
    EXPECT_EQ(suite.Screen().RowText(1).substr(0, 19), "File is Sorted ... ");
}

// kwrank2 handed a list it cannot trust builds nothing: it tells why, keeps the key file and
// the logbook's request for the rebuild, and action code 0 takes kwrank0 straight back to the
// menu.
class TreeBuildRefusal : public RankTest {};

TEST_F(TreeBuildRefusal, KeepsTheKeyFileOfAListThatIsMissingOrDamaged) {
    struct Case {
        std::optional<std::string> list;
        std::string fault;
    };
    const Case cases[] = {
        {std::nullopt, "QXALPHA.KEY is missing or cannot be read"},
        {"", "QXALPHA.KEY is empty"},
        {"      1\r\n      3\r\n      2\r\n",
         "QXALPHA.KEY has no end mark: the list is incomplete"},
        {" 1 \r\n 3 \r\n 7 \r\n 0 \r\n", "QXALPHA.KEY line 3: a record outside 1 to 4"},
        {" 1 \r\n 3 \r\n 3 \r\n 0 \r\n", "QXALPHA.KEY line 3: record 3 listed twice"},
        {" 1 \r\n W1AW \r\n 0 \r\n", "QXALPHA.KEY line 2: no record number"},
        {" 3 \r\n 1 \r\n 0 \r\n", "QXALPHA.KEY does not begin with record 1"},
    };
    WriteLogbook(testing::RandomContacts(3, 4));
    files.Write("kestrel-rebuild", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        fs::remove(files.Path("QXALPHA.KEY"));
        if (c.list) files.Write("QXALPHA.KEY", *c.list);
        auto before = Snapshot();
        block.actionCode = 1;
        block.fileSelector = block.keyFileSelector = 1;
        Run("kwrank2", "{Enter}");
        EXPECT_EQ(Snapshot(), before);
        ASSERT_EQ(WaitScreens().size(), 1u);
        EXPECT_EQ(RowOf(WaitScreens()[0], 1).substr(0, 23), "File is NOT Sorted ... ");
        EXPECT_EQ(RowOf(WaitScreens()[0], 24).substr(0, c.fault.size()), c.fault);
        EXPECT_EQ(RowOf(WaitScreens()[0], 25).substr(0, 46),
                  "The key file is kept as it was" + std::string(kPressEnter));
        EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank2", "kwrank0", "kwhub"}));
        EXPECT_EQ(Handed().actionCode, 0);
    }
}

TEST_F(TreeBuildRefusal, ReadsNothingOfAFileOfMoreRecordsThanAnIndexHolds) {
    WriteLogbook(testing::RandomContacts(3, 4));
    files.Write("QXALPHA.KEY", " 1 \r\n 0 \r\n");
    auto before = Snapshot();
    block.actionCode = 412;
    block.fileSelector = block.keyFileSelector = 1;
    block.recordCount[1] = 1000001;
    Run("kwrank2", "{Enter}");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(RowOf(WaitScreens().at(0), 24).substr(0, 59),
              "Cannot sort 1000001 records: an index holds 1000000 at most");
    EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank2", "kwrank0", "kwhub"}));
}

TEST(SortPrograms, StartedOnTheirOwnTheyStartKwstartAndDoNothingElse) {
    for (const char* program : {"kwrank5", "kwrank2", "kwrank9"}) {
        testing::SuiteHarness harness;
        harness.Probe("kwstart");
        EXPECT_EQ(harness.Run(program), 0);
        EXPECT_EQ(harness.suite->Started(), (std::vector<std::string>{program, "kwstart"}));
        EXPECT_TRUE(harness.Probed("kwstart") == SharedState{});
        EXPECT_TRUE(fs::is_empty(harness.folder.Path())) << program;
    }
}

}  // namespace
}  // namespace kestrel
