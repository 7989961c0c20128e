/*
 * Runs SortRecords over contact and county records held in memory and checks the list it writes,
 * the section files on the way, the records it deletes or mends and the progress it reports. A
 * test builds an IndexSort, calls Run, and then reads the results back through List, Written and
 * the public fakes. Sections hold 1000 records, so the record counts are chosen around multiples
 * of that.
 */
#include "engine/section_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "engine/index_sort_scheme.hpp"
#include "shared/call_key.hpp"
#include "shared/record_layout.hpp"
#include "shared/sorted_list.hpp"
#include "support/logbook_fixture.hpp"
#include "support/sort_fakes.hpp"

namespace kestrel {
namespace {

using testing::Contact;
using testing::FileInMemory;
using testing::FilesInMemory;
using testing::ProgressLog;

std::string DefaultRecord() {
    return testing::RecordWith(contact_record::kLength, {{contact_record::kDate, "06-01-89"}});
}

// The default record, then the contacts.
std::vector<std::string> ContactFile(const std::vector<Contact>& contacts) {
    // The default record takes number 1, so the first contact of the list is record 2.
    std::vector<std::string> records{DefaultRecord()};
    for (const Contact& contact : contacts)
        records.push_back(testing::ContactRecord(contact));
    return records;
}

// The count includes the default record, hence one contact fewer is drawn. The fixed seed gives
// the same file on each run.
std::vector<std::string> RandomContactFile(int records, std::uint32_t seed = 1989) {
    return ContactFile(testing::RandomContacts(records - 1, seed));
}

std::string CountyRecord(std::string_view key) {
    return testing::RecordWith(county_record::kLength, {{county_record::kKey, key}});
}

SortScheme ContactScheme() {
    // The callback builds the call key inside the record itself. The test with a blank key on W1AW
    // relies on this to see the key mended.
    return *IndexSortScheme(1, [](std::string& record) { BuildCallKey(record, ""); });
}

// One sort of file with the index sort's scheme of fileSelector.
struct IndexSort {
    // A count other than -1 lets a test claim a size its records do not have, such as 1000001 with
    // only 100 in memory.
    explicit IndexSort(std::vector<std::string> records, int fileSelector = 1,
                       RecordNumber count = -1)
        : file(std::move(records), count),
          scheme(fileSelector == 1 ? ContactScheme() : *IndexSortScheme(fileSelector, {})) {}

    SortOutcome Run() {
        // The prefix "B:" shows up in the names of the section files but not in that of the final
        // list. The limit is read here, so a test that changes mostRecords does it before Run.
        return SortRecords({scheme, file, files, progress, &file, "B:", mostRecords});
    }
    std::vector<int> List() const {
        // Needs a Run that wrote the list: at() throws when QXALPHA.KEY is absent.
        auto list = ReadSortedList(files.files.at("QXALPHA.KEY"), static_cast<int>(file.count));
        EXPECT_TRUE(list.Sound()) << list.fault;
        return list.records;
    }
    std::string Key(RecordNumber record) const {
        // Record numbers start at 1, the vector at 0. After Run this sees the records as the sort
        // left them, mended keys included.
        return scheme.key(file.records[static_cast<std::size_t>(record - 1)]);
    }
    std::vector<std::string> Written() const { return files.written; }

    FileInMemory file;
    SortScheme scheme;
    FilesInMemory files;
    ProgressLog progress;
    RecordNumber mostRecords = MostSortedRecords();
};

// The list begins with record 1 and holds every other record once, in key order.
void ExpectKeyOrder(const IndexSort& sort, const std::vector<int>& list, std::size_t records) {
    ASSERT_EQ(list.size(), records);
    EXPECT_EQ(list.front(), 1);
    // The length is already checked, so a set of the same size means that no record is listed
    // twice.
    EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), records);
    // Starts with the second and third entries, because record 1 leads the list whatever its key
    // and may sort above its successor.
    for (std::size_t i = 2; i < list.size(); ++i)
        ASSERT_LE(sort.Key(list[i - 1]), sort.Key(list[i])) << "entries " << i << " and " << i + 1;
}

TEST(SectionSort, WritesSectionFilesFromAThousandRecordsAndMergesSeveralSections) {
    struct Case {
        int records;
        std::vector<std::string> written;
        std::string firstListLine;
    };
    // A full section is written even when it is the only one, so 1000 records give one section
    // file and 999 give none. The list of a single section pads its numbers, while a merged one
    // writes them with one blank on each side.
    const Case cases[] = {
        {999, {"QXALPHA.KEY"}, "      1\r\n"},
        {1000, {"B:QXKEY01.key", "QXALPHA.KEY"}, "      1\r\n"},
        {1001, {"B:QXKEY01.key", "B:QXKEY02.key", "QXALPHA.KEY"}, " 1 \r\n"},
        {2500, {"B:QXKEY01.key", "B:QXKEY02.key", "B:QXKEY03.key", "QXALPHA.KEY"}, " 1 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        IndexSort sort(RandomContactFile(c.records));
        SortOutcome outcome = sort.Run();
        EXPECT_EQ(outcome.result, SortResult::Sorted);
        // Rounds up to whole sections: 1000 records give 1999 / 1000 = 1, and 1001 give 2000 /
        // 1000 = 2.
        EXPECT_EQ(outcome.sections, (c.records + 999) / 1000);
        EXPECT_EQ(outcome.listed, c.records);
        EXPECT_EQ(sort.Written(), c.written);
        EXPECT_EQ(sort.files.files.at("QXALPHA.KEY").substr(0, c.firstListLine.size()),
                  c.firstListLine);
        ExpectKeyOrder(sort, sort.List(), static_cast<std::size_t>(c.records));
        if (c.records >= 1000) {
            // The default record's blank key sorts first, so this head is the same for any random
            // contacts: 8 characters of count line, 12 of key line and 5 of number line make 25.
            EXPECT_EQ(sort.files.files.at("B:QXKEY01.key").substr(0, 25),
                      " 1000 \r\n\"        \"\r\n 1 \r\n");
        }
    }
}

TEST(SectionSort, MergesEqualKeysInSectionOrder) {
    // Two calls in turn over three sections: among equal keys a lower section always comes
    // first.
    std::vector<Contact> contacts;
    for (int i = 0; i < 2599; ++i)
        contacts.push_back({.call = i % 2 == 0 ? "W1AW" : "K2XY"});
    IndexSort sort(ContactFile(contacts));
    sort.Run();
    std::vector<int> list = sort.List();
    ExpectKeyOrder(sort, list, 2600);
    // Record 1000 gives 999 / 1000 = 0 and record 1001 gives 1, so the division changes exactly at
    // a section's edge.
    auto section = [](int record) { return (record - 1) / 1000; };
    for (std::size_t i = 2; i < list.size(); ++i) {
        if (sort.Key(list[i - 1]) == sort.Key(list[i])) {
            // Only sections are compared, which leaves the order of equal keys inside one section
            // open.
            ASSERT_LE(section(list[i - 1]), section(list[i])) << "entry " << i + 1;
        }
    }

    // One key throughout: equal keys never move in a section, so the list is in record order.
    IndexSort same(ContactFile(std::vector<Contact>(2599, {.call = "W1AW"})));
    same.Run();
    std::vector<int> inOrder(2600);
    std::iota(inOrder.begin(), inOrder.end(), 1);
    EXPECT_EQ(same.List(), inOrder);
}

TEST(SectionSort, PutsRecordOneFirstWhateverItsKey) {
    // 500 records stay in one section and 1500 need a merge, so both ways of writing the list are
    // covered.
    for (int records : {500, 1500}) {
        SCOPED_TRACE(records);
        std::mt19937 random(static_cast<std::uint32_t>(records));
        // The other keys are single letters from A to Y, so this one is the highest in the file
        // and would come last if record 1 were sorted by key.
        std::vector<std::string> counties{CountyRecord("ZZ LAST COUNTY")};
        for (int i = 1; i < records; ++i)
            counties.push_back(
                CountyRecord(std::string(1, static_cast<char>('A' + random() % 25))));
        IndexSort sort(counties, 4);
        sort.Run();
        std::vector<int> list = sort.List();
        ExpectKeyOrder(sort, list, static_cast<std::size_t>(records));
    }
}

TEST(SectionSort, MergesHeadKeysOfCharacterCode255) {
    std::vector<std::string> records = RandomContactFile(1500);
    // One record lies in the first section and two in the second. A merge that took such a key as
    // its mark for a used-up section would lose them.
    for (int r : {700, 1200, 1201})
        PutField(records[static_cast<std::size_t>(r - 1)], contact_record::kCallKey,
                 std::string(8, '\xFF'));
    IndexSort sort(records);
    sort.Run();
    std::vector<int> list = sort.List();
    ExpectKeyOrder(sort, list, 1500);
    // The three highest keys fill indexes 1497 to 1499. Record 700 leads them by its lower
    // section; the other two share a section, so their order is not fixed.
    EXPECT_EQ(list[1497], 700);
    EXPECT_EQ(std::set<int>(list.end() - 2, list.end()), (std::set<int>{1200, 1201}));
}

TEST(SectionSort, ListsEmptyRecordsAsDeletedAndWritesMendedKeysBack) {
    std::vector<std::string> records = ContactFile({{.call = ""},
                                                    {.call = "W1AW", .key = " "},
                                                    {.call = "DL1ABC"},
                                                    {.call = ""},
                                                    {.call = "K2XY"}});
    IndexSort sort(records);
    sort.Run();
    // The contacts are records 2 to 6. Those without a call are reported as deleted, and only the
    // one with a blank key is written back.
    EXPECT_EQ(sort.file.log,
              (std::vector<std::string>{"reset", "deleted 2", "written 3", "deleted 5"}));
    EXPECT_EQ(FieldText(sort.file.records[2], contact_record::kCallKey), CallKey("W1AW", false));
    // The order follows the built keys, not the spelling of the calls: W1AW, K2XY, then DL1ABC.
    EXPECT_EQ(sort.List(), (std::vector<int>{1, 3, 6, 4}));

    std::vector<std::string> counties{CountyRecord(""), CountyRecord("B"), CountyRecord(""),
                                      CountyRecord("A")};
    IndexSort county(counties, 4);
    county.Run();
    // Record 1 is blank as well, yet it is neither deleted nor dropped from the list.
    EXPECT_EQ(county.file.log, (std::vector<std::string>{"reset", "deleted 3"}));
    EXPECT_EQ(county.List(), (std::vector<int>{1, 4, 2}));
}

TEST(SectionSort, KeepsAnEmptyLastSection) {
    std::vector<Contact> contacts = testing::RandomContacts(999, 7);
    // The 999 contacts and the default record fill section one, so the 500 added empty ones are
    // exactly records 1001 to 1500.
    contacts.resize(1499, {.call = ""});
    IndexSort sort(ContactFile(contacts));
    SortOutcome outcome = sort.Run();
    EXPECT_EQ(outcome.sections, 2);
    EXPECT_EQ(sort.files.files.at("B:QXKEY02.key"), " 0 \r\n");
    EXPECT_EQ(sort.file.deleted.size(), 500u);
    EXPECT_TRUE(std::is_sorted(sort.file.deleted.begin(), sort.file.deleted.end()));
    ExpectKeyOrder(sort, sort.List(), 1000);
    EXPECT_EQ(sort.files.files.at("QXALPHA.KEY").substr(0, 5), " 1 \r\n");
}

TEST(SectionSort, RefusesMoreRecordsThanAnIndexHoldsBeforeWritingAnything) {
    IndexSort most(RandomContactFile(9999));
    SortOutcome outcome = most.Run();
    EXPECT_EQ(outcome.result, SortResult::Sorted);
    EXPECT_EQ(outcome.sections, 10);
    EXPECT_EQ(most.Written().at(9), "B:QXKEY010.key");

    for (RecordNumber count : {1000001, 2500000}) {
        IndexSort sort(RandomContactFile(100), 1, count);
        outcome = sort.Run();
        EXPECT_EQ(outcome.result, SortResult::TooManyRecords);
        EXPECT_EQ(outcome.message,
                  count == 1000001 ? "Cannot sort 1000001 records: an index holds 1000000 at most"
                                   : "Cannot sort 2500000 records: an index holds 1000000 at most");
        // No read at all shows that the count is checked before any record is loaded.
        EXPECT_EQ(sort.file.reads, 0);
        EXPECT_TRUE(sort.file.log.empty());
        EXPECT_TRUE(sort.Written().empty());
    }
}

// Past the ten section files of a logbook that fits the narrow key file, as many sections as it
// takes, merged in memory: no section file is written; equal keys still come in section order.
TEST(SectionSort, SortsMoreRecordsThanTenSectionsHoldWithoutSectionFiles) {
    struct Case {
        int records;
        bool twoCalls;  // two calls in turn, else random contacts
    };
    // 10000 records still make ten sections, (10000 + 999) / 1000 = 10, but already go without
    // section files.
    for (const Case& c : {Case{10000, false}, Case{23456, false}, Case{15001, true}}) {
        SCOPED_TRACE(c.records);
        std::vector<Contact> contacts;
        for (int i = 0; c.twoCalls && i < c.records - 1; ++i)
            contacts.push_back({.call = i % 2 == 0 ? "W1AW" : "K2XY"});
        IndexSort sort(c.twoCalls ? ContactFile(contacts) : RandomContactFile(c.records));
        sort.mostRecords = 1000000;
        SortOutcome outcome = sort.Run();
        EXPECT_EQ(outcome.result, SortResult::Sorted);
        EXPECT_EQ(outcome.sections, (c.records + 999) / 1000);
        EXPECT_EQ(outcome.listed, c.records);
        EXPECT_EQ(sort.Written(), std::vector<std::string>{"QXALPHA.KEY"});
        std::vector<int> list = sort.List();
        ExpectKeyOrder(sort, list, static_cast<std::size_t>(c.records));
        auto section = [](int record) { return (record - 1) / 1000; };
        for (std::size_t i = 2; i < list.size(); ++i) {
            if (sort.Key(list[i - 1]) == sort.Key(list[i])) {
                ASSERT_LE(section(list[i - 1]), section(list[i])) << "entry " << i + 1;
            }
        }
    }
}

TEST(SectionSort, LeavesAnEmptyFileAlone) {
    // The claimed count of 0 decides, although one record is present in memory.
    IndexSort sort({DefaultRecord()}, 1, 0);
    EXPECT_EQ(sort.Run().result, SortResult::Empty);
    EXPECT_EQ(sort.file.reads, 0);
    EXPECT_TRUE(sort.file.log.empty());
    EXPECT_TRUE(sort.Written().empty());
}

TEST(SectionSort, ReportsWhatItIsDoing) {
    IndexSort one(RandomContactFile(999));
    one.Run();
    // A single section that is not full is neither written nor merged, so neither event appears.
    EXPECT_EQ(one.progress.events, (std::vector<std::string>{"loading 1", "sorting 1"}));
    EXPECT_EQ(one.progress.loaded, 999);

    IndexSort two(RandomContactFile(1001));
    two.Run();
    // Each section is loaded, sorted and written before the next is loaded; the merge comes once,
    // at the end.
    EXPECT_EQ(two.progress.events,
              (std::vector<std::string>{"loading 1", "sorting 1", "writing 1", "loading 2",
                                        "sorting 2", "writing 2", "merging"}));
    EXPECT_EQ(two.progress.merged, 1001);
}

}  // namespace
}  // namespace kestrel
