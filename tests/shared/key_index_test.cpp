#include "shared/key_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "platform/file_error.hpp"
#include "platform/io_counters.hpp"
#include "shared/balanced_tree.hpp"
#include "shared/binary_fields.hpp"
#include "shared/call_key.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::Contact;
using testing::KeyRow;

class KeyIndex : public testing::RoutineTest {
protected:
    // Opens the contact file and its key file, as kwdesk does.
    void Open() {
        ctx.st.fileSelector = kContactFile;
        ctx.st.keyFileSelector = 1;
        OpenDataFile(ctx);
        ctx.st.recordCount[kContactFile] = 0;
        CountRecords(ctx);
        OpenKeyFile(ctx);
    }

    // The call-district key of contact record r as the file holds it.
    std::string Key(int r) const {
        return CallKeyOf(files.Record("HCONTACT.DAT", contact_record::kLength, r));
    }

    // Writes the contact as the next record and links it under its key.
    int Add(const Contact& contact) {
        const RecordNumber r = RecordNumberOf(++ctx.st.recordCount[kContactFile]);
        RecordBuffer(ctx, kContactFile) = testing::ContactRecord(contact);
        WriteRecord(ctx, kContactFile, r);
        EXPECT_EQ(IndexInsert(ctx, CallKeyOf(RecordBuffer(ctx, kContactFile)), r), IndexStatus::Ok)
            << contact.call;
        return static_cast<int>(r);
    }

    IndexStatus Delete(int r) { return IndexDelete(ctx, r); }

    // The nodes in key order by IndexNext from the header (or backwards by IndexPrevious from
    // the last), at most limit of them.
    std::vector<int> Walk(bool forward = true, int limit = 200) {
        std::vector<int> nodes;
        int p = 1;
        if (!forward) {
            std::vector<int> all = Walk(true, limit);
            p = all.empty() ? 0 : all.back();
            if (p != 0) nodes.push_back(p);
        }
        while (static_cast<int>(nodes.size()) < limit) {
            p = static_cast<int>((forward ? IndexNext(ctx, p) : IndexPrevious(ctx, p)).node);
            if (p == 0 || p == 1) break;
            nodes.push_back(p);
        }
        return nodes;
    }
};

TEST(KeyLinks, AreDecimalTextRightAlignedInFourCharacters) {
    std::string record;
    SetLink(record, KeyLink::Left, 12);
    SetLink(record, KeyLink::Right, 0);
    SetLink(record, KeyLink::Parent, 1234);
    SetSide(record, 'R');
    EXPECT_EQ(record, "  12   01234R");

    struct Case {
        std::string field;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"  12", 12},
        {"   0", 0},
        {std::string(4, '\0'), 0},
        {"    ", 0},
        {"9999", 9999},
        {std::string("\0\0 7", 4), 7},
        {"12  ", 12},
        {"12a ", std::nullopt},
        {" 1 2", std::nullopt},
        {"  -1", std::nullopt},
        {" 1.5", std::nullopt},
        {"\xff\xff\xff\xff", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLink(c.field + "   0   0R", KeyLink::Left), c.value) << c.field;
    }
    EXPECT_EQ(ReadLink("", KeyLink::Parent), 0u) << "a missing record reads as no links";
    EXPECT_EQ(KeyFileFormat{5}.RecordLength(), 16u);
    EXPECT_EQ(KeyFileFormat{5}.HighestLink(), 99999u);
}

TEST(KeyText, TrimAndPad) {
    EXPECT_EQ(TrimKey("  8XY  W  "), "  8XY  W");
    EXPECT_EQ(TrimKey("        "), " ");
    EXPECT_EQ(TrimKey(""), "");
    EXPECT_EQ(PadKey("F 3", 8), "F 3     ");
    EXPECT_EQ(PadKey("F 3ABC  GXX", 8), "F 3ABC  ");
}

TEST_F(KeyIndex, OpenKeyFileSetsTheKeyOfTheSelector) {
    ctx.st.keyFileSelector = 4;
    OpenKeyFile(ctx);
    EXPECT_EQ(ctx.keys.key.position, 17);
    EXPECT_EQ(ctx.keys.key.length, 36);
    EXPECT_EQ(ctx.keys.compareType, CompareType::Text);
    EXPECT_TRUE(std::filesystem::exists(files.Path("Hmcounty.KEY")));

    ctx.st.keyFileSelector = 1;
    OpenKeyFile(ctx);
    EXPECT_EQ(ctx.keys.key.position, 124);
    EXPECT_EQ(ctx.keys.key.length, 8);
    EXPECT_EQ(RecordBuffer(ctx, kKeyFile).size(), 13u);

    WriteRecord(ctx, kKeyFile, 1);
    IoCounters before = FileCounters();
    OpenKeyFile(ctx);
    EXPECT_EQ(FileCounters().opens, before.opens) << "the open key file is kept";
    EXPECT_EQ(FileCounters().syncs, before.syncs + 1) << "and its writes forced out";
    OpenKeyFile(ctx);
    EXPECT_EQ(FileCounters().syncs, before.syncs + 1) << "none since";

    ctx.st.keyFileSelector = 2;
    OpenKeyFile(ctx);
    EXPECT_FALSE(IsFileOpen(ctx, kKeyFile));
    const IndexFound search = IndexSearch(ctx, "  8", kContactFile);
    EXPECT_EQ(search.status, IndexStatus::NoKeyFile);
    EXPECT_FALSE(search.Found());
}

TEST_F(KeyIndex, TheFirstNodeHangsRightOfTheHeader) {
    files.WriteContacts({});
    files.Write("HCONTACT.KEY", std::string(13, '\0'));
    Open();
    Add({.call = "W8XYZ"});
    EXPECT_EQ(files.Read("HCONTACT.KEY"), std::string(4, '\0') + "   2" + std::string(5, '\0') +
                                              std::string(8, '\0') + "   1R");
    EXPECT_EQ(Walk(), std::vector<int>{2});
    EXPECT_EQ(IndexPrevious(ctx, 2).node, 1) << "before the first contact: the default record";
    EXPECT_EQ(IndexNext(ctx, 2).node, 0);
}

TEST_F(KeyIndex, WalksGiveKeyOrderAndEqualKeysInTheOrderAdded) {
    files.WriteContacts({});
    Open();
    const char* calls[] = {"W8XYZ", "G3ABC", "K1AA", "W8XYZ", "N0ZZ", "AA2B", "W8XYZ", "W9A"};
    std::vector<std::pair<std::string, int>> expected;
    for (const char* call : calls) {
        int r = Add({.call = call});
        expected.emplace_back(Key(r), r);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> order;
    for (const auto& e : expected)
        order.push_back(e.second);
    EXPECT_EQ(Walk(), order);
    std::reverse(order.begin(), order.end());
    EXPECT_EQ(Walk(false), order);
}

TEST_F(KeyIndex, SearchFindsANodeWhoseKeyBeginsWithTheSearchKey) {
    files.WriteContacts({{.call = "W1AW"}, {.call = "W8XYZ"}, {.call = "G3ABC"}, {.call = "K9Q"}});
    files.WriteBalancedIndex();
    Open();
    IndexFound search = IndexSearch(ctx, "  8XYZ W", kContactFile);
    EXPECT_TRUE(search.Found());
    EXPECT_EQ(search.node, 3);

    search = IndexSearch(ctx, "F", kContactFile);
    EXPECT_TRUE(search.Found());
    EXPECT_EQ(search.node, 4);

    search = IndexSearch(ctx, "  5", kContactFile);
    EXPECT_FALSE(search.Found());
    EXPECT_EQ(search.node, 0);
    EXPECT_NE(search.lastVisited, 0) << "the last node the search read";
    EXPECT_EQ(search.status, IndexStatus::Ok);

    EXPECT_FALSE(IndexSearch(ctx, "", kContactFile).Found());
}

TEST_F(KeyIndex, DeletingANodeWithTwoChildrenPutsItsSuccessorInItsPlace) {
    // Balanced over W1AW(2) K2B(3) W3C(4) W4D(5) W5E(6): 4 at the root, 2 and 5 below it.
    files.WriteContacts(
        {{.call = "W1AW"}, {.call = "K2B"}, {.call = "W3C"}, {.call = "W4D"}, {.call = "W5E"}});
    files.WriteBalancedIndex();
    Open();
    ASSERT_EQ(Walk(), (std::vector<int>{2, 3, 4, 5, 6}));
    std::vector<KeyRow> before = files.KeyRows();
    ASSERT_EQ(before[3], (KeyRow{4, 2, 5, 1, 'R'}));

    EXPECT_EQ(Delete(4), IndexStatus::Ok);
    std::vector<KeyRow> after = files.KeyRows();
    EXPECT_EQ(after[4], (KeyRow{5, 2, 6, 1, 'R'})) << "the successor holds the node's links";
    EXPECT_EQ(after[0].right, 5);
    EXPECT_EQ(after[1].parent, 5);
    EXPECT_EQ(after[5].parent, 5);
    EXPECT_EQ(after[3], (KeyRow{4, 2, 6, 1, 'R'})) << "stale: as the unlinking of 5 left it";
    EXPECT_EQ(Walk(), (std::vector<int>{2, 3, 5, 6}));
}

TEST_F(KeyIndex, RandomAddsAndDeletesKeepEveryNodeInKeyOrder) {
    files.WriteContacts({});
    Open();
    std::mt19937 random(1989);
    std::vector<std::pair<std::string, int>> live;  // key, record; in the order added
    for (int round = 0; round < 300; ++round) {
        if (live.size() > 3 && random() % 3 == 0) {
            std::size_t victim = random() % live.size();
            ASSERT_EQ(Delete(live[victim].second), IndexStatus::Ok);
            live.erase(live.begin() + static_cast<long>(victim));
        } else {
            std::string call = "W" + std::to_string(random() % 10) + "A" +
                               std::string(1, static_cast<char>('A' + random() % 4));
            int r = Add({.call = call});
            live.emplace_back(Key(r), r);
        }
        auto sorted = live;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int> order;
        for (const auto& e : sorted)
            order.push_back(e.second);
        ASSERT_EQ(Walk(true, 400), order) << "round " << round;
    }
}

TEST_F(KeyIndex, RecordNumbersLinksCannotHoldAreRefusedAndNothingIsWritten) {
    files.WriteContacts({{.call = "W1AW"}});
    files.WriteBalancedIndex();
    Open();
    std::string before = files.Read("HCONTACT.KEY");
    // Numbers the block holds that are not whole numbers come to the index as none.
    for (RecordNumber r : {MostIndexedRecords() + 1, RecordNumber{1}, RecordNumber{0},
                           RecordNumber{-3}, RecordNumberOf(2.5), RecordNumberOf(double(NAN))}) {
        EXPECT_EQ(IndexInsert(ctx, "  1AW  W", r), IndexStatus::OutOfRange) << r;
        EXPECT_EQ(IndexDelete(ctx, r), IndexStatus::OutOfRange) << r;
    }
    // Past narrow links: the move to the wide form is made inside an operation only, and such a
    // record is in no narrow tree.
    EXPECT_EQ(IndexInsert(ctx, "  1AW  W", 10000), IndexStatus::OutOfRange);
    EXPECT_EQ(IndexDelete(ctx, 10000), IndexStatus::Damaged);
    EXPECT_EQ(files.Read("HCONTACT.KEY"), before);
    EXPECT_THROW(WriteRecord(ctx, kKeyFile, 10000), FileError) << "the key file holds 9999";
}

TEST_F(KeyIndex, CompareTypesOrderBinaryKeysByValue) {
    ctx.keys.key.position = 3;
    struct Case {
        int type;
        std::string key, stored;
        int order;
    } cases[] = {
        {1, EncodeInteger16(-5), EncodeInteger16(3), -1},
        {1, EncodeInteger16(300), EncodeInteger16(3), 1},
        {2, EncodeMbfSingle(2.5f), EncodeMbfSingle(2.5f), 0},
        {2, EncodeMbfSingle(-1), EncodeMbfSingle(0), -1},
        {3, EncodeMbfDouble(1e6), EncodeMbfDouble(999999), 1},
        {4, "ab", "ab", 0},
        {4, "\x80", "z", 1},  // character codes, not signed bytes
        {4, "  8", "F 3", -1},
    };
    for (const Case& c : cases) {
        ctx.keys.compareType = static_cast<CompareType>(c.type);
        ctx.keys.key.length = static_cast<int>(c.stored.size());
        EXPECT_EQ(IndexCompare(ctx, c.key, "xx" + c.stored + "yy"), c.order) << c.type;
    }
}

// Key files that a crash, a disk fault or another program left inconsistent. Every walk must
// end; an insert whose path and a delete whose links cross the damage report it and leave the
// file as it was. Records 2 to 4 hold W2A, W1A and W3A.
TEST_F(KeyIndex, DamagedKeyFilesEndEveryOperationCleanly) {
    const std::string below = "  0";  // sorts below every key: the path goes left
    struct Case {
        const char* what;
        std::vector<KeyRow> rows;
        std::string raw;  // the key file's bytes, when not given by rows
        std::string insertKey;
        int deleteRecord;
    } cases[] = {
        {"left links in a circle",
         {{1, 0, 2, 0}, {2, 3, 4, 1, 'R'}, {3, 2, 0, 2, 'L'}, {4, 0, 0, 2, 'R'}},
         "",
         below,
         3},
        {"parents in a circle", {{1, 0, 2, 0}, {2, 0, 0, 3, 'R'}, {3, 0, 0, 2, 'R'}}, "", below, 2},
        {"a root outside the file", {{1, 0, 50, 0}, {2, 0, 0, 1, 'R'}}, "", below, 2},
        {"a child that names another parent",
         {{1, 0, 2, 0}, {2, 3, 4, 1, 'R'}, {3, 0, 0, 4, 'L'}, {4, 0, 0, 2, 'R'}},
         "",
         below,
         3},
        {"a child on the wrong side",
         {{1, 0, 2, 0}, {2, 3, 4, 1, 'R'}, {3, 0, 0, 2, 'R'}, {4, 0, 0, 2, 'R'}},
         "",
         below,
         3},
        {"a node that is its own child", {{1, 0, 2, 0}, {2, 2, 2, 1, 'R'}}, "", below, 2},
        {"links that are not numbers",
         {},
         "   0   2   0 " + std::string("abcdefghijklm") + "  12   3.5  L",
         "  4A   W",
         3},
        {"a header of garbage", {}, std::string(13, '\x7f') + "xxxxxxxxxxxxx", "  4A   W", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.WriteContacts({{.call = "W2A"}, {.call = "W1A"}, {.call = "W3A"}});
        if (c.raw.empty()) {
            files.WriteKeyFile(c.rows);
        } else {
            files.Write("HCONTACT.KEY", c.raw);
        }
        std::string before = files.Read("HCONTACT.KEY");
        Open();
        for (int start : {1, 2, 3, 4}) {
            IndexNext(ctx, start);
            IndexPrevious(ctx, start);
        }
        Walk(true);
        Walk(false);
        EXPECT_FALSE(IndexSearch(ctx, below, kContactFile).Found());

        EXPECT_EQ(IndexInsert(ctx, c.insertKey, 5), IndexStatus::Damaged) << "insert";
        EXPECT_EQ(Delete(c.deleteRecord), IndexStatus::Damaged) << "delete";
        EXPECT_EQ(files.Read("HCONTACT.KEY"), before);
    }
}

TEST_F(KeyIndex, AWalkRoundACircleEndsAndReportsTheDamage) {
    files.WriteContacts({{.call = "W2A"}, {.call = "W1A"}});
    files.WriteKeyFile({{1, 0, 2, 0}, {2, 3, 0, 1, 'R'}, {3, 2, 0, 2, 'L'}});
    Open();
    IndexFound next = IndexNext(ctx, 1);
    EXPECT_EQ(next.node, 0);
    EXPECT_EQ(next.status, IndexStatus::Damaged);
    files.WriteKeyFile({{1, 0, 2, 0}, {2, 0, 0, 3, 'R'}, {3, 0, 0, 2, 'R'}});
    next = IndexNext(ctx, 2);
    EXPECT_EQ(next.node, 0);
    EXPECT_EQ(next.status, IndexStatus::Damaged);
}

TEST_F(KeyIndex, ARecordTwiceInOrNeverInTheTreeIsRefused) {
    files.WriteContacts({{.call = "W2A"}, {.call = "W1A"}, {.call = "W3A"}});
    files.WriteBalancedIndex();
    Open();
    std::string before = files.Read("HCONTACT.KEY");
    EXPECT_EQ(IndexInsert(ctx, "  2A  W ", 2), IndexStatus::Damaged) << "already linked";
    ASSERT_EQ(Delete(3), IndexStatus::Ok);
    std::string afterDelete = files.Read("HCONTACT.KEY");
    EXPECT_EQ(Delete(3), IndexStatus::Damaged) << "already unlinked";
    EXPECT_EQ(Delete(7), IndexStatus::Damaged) << "beyond the key file";
    EXPECT_EQ(files.Read("HCONTACT.KEY"), afterDelete);
    EXPECT_NE(afterDelete, before);
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

// One routine tells the forms apart: the wide mark at the start and whole wide records make the
// wide form; no mark, the narrow form (whatever else a damaged one holds); the mark on anything
// but whole wide records, neither.
TEST(KeyFileForm, IsToldByTheHeaderMarkAndTheLength) {
    const std::string wide = testing::WideKeyFile({{1, 0, 2, 0, ' '}, {2, 0, 0, 1, 'R'}});
    const struct {
        std::string what;
        std::string bytes;
        std::optional<KeyFileFormat> form;
    } cases[] = {
        {"empty", "", kKeyFileFormat},
        {"narrow", testing::KeyRecord({1, 0, 2, 0, ' '}) + testing::KeyRecord({2, 0, 0, 1, 'R'}),
         kKeyFileFormat},
        {"narrow and damaged", "   x   y   zR", kKeyFileFormat},
        {"wide", wide, kWideKeyFileFormat},
        {"wide, cut short", wide.substr(0, 45), std::nullopt},
        {"the mark alone", "WIDEKEY", std::nullopt},
        {"the mark on 13 narrow records", "WIDEKEY" + std::string(13 * 13 - 7, ' '), std::nullopt},
        {"the mark on 23 narrow records", "WIDEKEY" + std::string(13 * 23 - 7, ' '),
         kWideKeyFileFormat},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyFileFormOf(c.bytes, c.bytes.size()), c.form) << c.what;
    EXPECT_EQ(KeyFileFormFor(9999), kKeyFileFormat);
    EXPECT_EQ(KeyFileFormFor(10000), kWideKeyFileFormat);
    EXPECT_EQ(kWideKeyFileFormat.HighestLink(), 1000000);
    EXPECT_EQ(kWideKeyFileFormat.RecordLength(), 23u);
}

// A key file of neither form is a damaged index to every operation, which writes nothing to it;
// a sound wide one serves them all.
TEST_F(KeyIndex, AKeyFileOfNeitherFormIsDamagedToEveryOperation) {
    files.WriteContacts({{.call = "W1AW"}, {.call = "K2AB"}});
    const std::string wide = testing::WideKeyFile({{1, 0, 2, 0, ' '}, {2, 0, 0, 1, 'R'}});
    for (const std::string& keys : {wide.substr(0, 40), "WIDEKEY" + std::string(19, '\0')}) {
        files.Write("HCONTACT.KEY", keys);
        Open();
        ReopenKeyFile(ctx);  // written behind the open key file's back
        EXPECT_FALSE(ctx.keys.formKnown);
        EXPECT_EQ(IndexSearch(ctx, Key(2), kContactFile).status, IndexStatus::Damaged);
        EXPECT_EQ(IndexNext(ctx, 1).status, IndexStatus::Damaged);
        EXPECT_EQ(IndexPrevious(ctx, 2).status, IndexStatus::Damaged);
        EXPECT_EQ(IndexInsert(ctx, Key(3), 3), IndexStatus::Damaged);
        EXPECT_EQ(IndexDelete(ctx, 2), IndexStatus::Damaged);
        EXPECT_EQ(ReadKeyHeader(ctx), std::nullopt);
        EXPECT_EQ(files.Read("HCONTACT.KEY"), keys);
    }
    files.Write("HCONTACT.KEY", wide);
    ReopenKeyFile(ctx);
    EXPECT_TRUE(ctx.keys.formKnown);
    EXPECT_EQ(ctx.keys.format, kWideKeyFileFormat);
    EXPECT_EQ(IndexSearch(ctx, Key(2), kContactFile).node, 2);
    EXPECT_EQ(IndexInsert(ctx, Key(3), 3), IndexStatus::Ok);
    EXPECT_EQ(testing::InKeyOrder(files.KeyRows()), (std::vector<int>{2, 3}));
    EXPECT_EQ(IndexDelete(ctx, 2), IndexStatus::Ok);
    EXPECT_EQ(testing::InKeyOrder(files.KeyRows()), (std::vector<int>{3}));
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

// Calls whose call-district keys (district, suffix, prefix) sort in the order of i, as a
// contest's WA1AAA, WB1AAA, ... WZ1AAA, WA1AAB do; distinct up to 26 to the fourth.
std::string CallInKeyOrder(int i) {
    std::string call = "WA1AAA";
    call[1] = static_cast<char>('A' + i % 26);
    i /= 26;
    for (std::size_t at = call.size(); i > 0; i /= 26)
        call[--at] = static_cast<char>('A' + i % 26);
    return call;
}

// The key of the contact of record r in a file of CallInKeyOrder's calls from record 2 on.
std::string KeyInOrder(int r) {
    return CallKeyOf(testing::ContactRecord({.call = CallInKeyOrder(r - 2)}));
}

// The wide form keeps its tree balanced: adds in key order, which hang a plain tree as a list,
// and deletes of every kind (a leaf, a node with one child, with two) leave every node's subtrees
// within a level of each other, its balance byte true, and the order whole.
TEST_F(KeyIndex, TheWideFormStaysBalancedThroughAddsInKeyOrderAndDeletes) {
    std::vector<Contact> contacts(1500);
    for (int i = 0; i < 1500; ++i)
        contacts[static_cast<std::size_t>(i)].call = CallInKeyOrder(i);
    files.WriteContacts(contacts);
    files.Write("HCONTACT.KEY", testing::WideKeyFile({{1, 0, 0, 0, ' '}}));
    Open();
    std::vector<int> expected;
    for (int r = 2; r <= 1501; ++r) {
        ASSERT_EQ(IndexInsert(ctx, KeyInOrder(r), r), IndexStatus::Ok) << r;
        expected.push_back(r);
    }
    std::vector<int> order;
    EXPECT_EQ(testing::WideTreeLevels(files.Read("HCONTACT.KEY"), order), 11);
    EXPECT_EQ(order, expected);

    std::mt19937 random(7);
    std::shuffle(expected.begin(), expected.end(), random);
    while (expected.size() > 100) {
        ASSERT_EQ(IndexDelete(ctx, expected.back()), IndexStatus::Ok) << expected.back();
        expected.pop_back();
        if (expected.size() % 200 == 0) {
            std::vector<int> left = expected;
            std::sort(left.begin(), left.end());
            ASSERT_TRUE(testing::WideTreeLevels(files.Read("HCONTACT.KEY"), order));
            ASSERT_EQ(order, left);
        }
    }
}

// A logbook of 200,000 contacts with a wide index, and 2,000 more added after them in key
// order (a plain tree would hang them as a list 2,000 deep): the tree is no deeper than 1.45 log2
// n, a find reads two records a level (its key record and its contact), and a step no more key
// records than the tree has levels.
TEST_F(KeyIndex, AWideTreeOfTwoHundredThousandIsShallowAndReadsTwoRecordsALevel) {
    constexpr int kRebuilt = 200000;
    constexpr int kAdded = 2000;
    std::string contacts = testing::ContactRecord({});
    for (int i = 0; i < kRebuilt + kAdded; ++i)
        contacts += testing::ContactRecord({.call = CallInKeyOrder(i)});
    files.Write("HCONTACT.DAT", contacts);
    std::vector<int> list(kRebuilt + 1);
    std::iota(list.begin(), list.end(), 1);
    std::string keys;
    WriteBalancedTree(list, kWideKeyFileFormat, keys);
    files.Write("HCONTACT.KEY", keys);
    Open();
    for (int r = kRebuilt + 2; r <= kRebuilt + kAdded + 1; ++r)
        ASSERT_EQ(IndexInsert(ctx, KeyInOrder(r), r), IndexStatus::Ok) << r;
    std::vector<int> order;
    const std::optional<int> levels = testing::WideTreeLevels(files.Read("HCONTACT.KEY"), order);
    ASSERT_TRUE(levels);
    EXPECT_EQ(order.size(), std::size_t{kRebuilt + kAdded});
    EXPECT_LE(*levels, 1.45 * std::log2(kRebuilt + kAdded));

    for (int r = 2; r <= kRebuilt + kAdded + 1; r += 997) {
        const std::uint64_t before = ctx.files.recordsRead;
        ASSERT_EQ(IndexSearch(ctx, KeyInOrder(r), kContactFile).node, r);
        EXPECT_LE(ctx.files.recordsRead - before, 2u * static_cast<unsigned>(*levels) + 1) << r;
        const std::uint64_t atStep = ctx.files.recordsRead;
        ASSERT_EQ(IndexNext(ctx, r).node, r + 1 <= kRebuilt + kAdded + 1 ? r + 1 : 0);
        EXPECT_LE(ctx.files.recordsRead - atStep, static_cast<unsigned>(*levels) + 1) << r;
    }
}

}  // namespace
}  // namespace kestrel
