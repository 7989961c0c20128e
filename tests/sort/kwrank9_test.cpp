#include "sort/kwrank9.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "rank_harness.hpp"
#include "shared/record_layout.hpp"
#include "shared/sorted_list.hpp"
#include "support/fault_injection.hpp"
#include "support/file_size_limit.hpp"

namespace kestrel {
namespace {

using testing::Contact;
using testing::RankTest;

namespace fs = std::filesystem;

constexpr std::string_view kFirstQuestion =
    "Print QSL Log for  ALL  contacts   Y  /  N  /  ESC   (Quit!) ";

class Kwrank9 : public RankTest {
protected:
    // Contacts 2 to 7 of a logbook: the dates and times as given, contact 6 deleted.
    void WriteDatedLogbook() {
        WriteLogbook({{.call = "W1AW", .date = "01-01-88"},
                      {.call = "K2XY", .date = "12-31-87"},
                      {.call = "N8QQ", .date = "06-01-89"},
                      {.call = "G4ABC", .date = "01-01-88"},
                      {.call = "", .date = "05-05-89"},
                      {.call = "VE3X", .date = "        "}});
        std::string contacts = files.Read("HCONTACT.DAT");
        const char* times[] = {"2200", "2359", "0800", "0915", "1000", "1200"};
        for (int r = 2; r <= 7; ++r) {
            PutField(contacts,
                     (r - 1) * static_cast<int>(contact_record::kLength) +
                         contact_record::kTimeOn.position,
                     contact_record::kTimeOn.length, times[r - 2]);
        }
        files.Write("HCONTACT.DAT", contacts);
    }
    std::string List() const { return files.Read("QXALPHA.KEY"); }
};

TEST_F(Kwrank9, PrintsEveryContactInDateAndTimeOrder) {
    WriteDatedLogbook();
    auto before = Snapshot();
    Run("kwrank9", "y");
    EXPECT_EQ(RowOf(WaitScreens().at(0), 1).substr(0, kFirstQuestion.size()), kFirstQuestion);
    ASSERT_EQ(HandedTo(), "kwlist");
    EXPECT_EQ(Handed().handOffText, "ALL");
    EXPECT_EQ(Handed().fileSelector, 1);
    EXPECT_EQ(List(), " 1 \r\n 7 \r\n 3 \r\n 5 \r\n 2 \r\n 4 \r\n 0 \r\n");
    // The selection changes nothing of the logbook.
    auto after = Snapshot();
    std::erase_if(after, [](const auto& file) { return file.first == "QXALPHA.KEY"; });
    EXPECT_EQ(after, before);
}

TEST_F(Kwrank9, PrintsFromTheDateTypedOrTheDateOffered) {
    struct Case {
        std::string keys;
        std::string handOff;
        std::string list;
    };
    const Case cases[] = {
        {"n01-01-88", "01-01-88", " 1 \r\n 5 \r\n 2 \r\n 4 \r\n 0 \r\n"},
        {"n1/1/88{CtrlEnd}{Enter}", "01-01-88", " 1 \r\n 5 \r\n 2 \r\n 4 \r\n 0 \r\n"},
        // Enter on today's date: the contacts of today and later.
        {"n{Enter}", "06-01-89", " 1 \r\n 4 \r\n 0 \r\n"},
        // A date word reads as no date at all: every contact.
        {"nd", "DNA     ", " 1 \r\n 7 \r\n 3 \r\n 5 \r\n 2 \r\n 4 \r\n 0 \r\n"},
        // A date the check refuses is edited again.
        {"n13-01-88{Home}12-31-87", "12-31-87", " 1 \r\n 3 \r\n 5 \r\n 2 \r\n 4 \r\n 0 \r\n"},
    };
    WriteDatedLogbook();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        int bells = harness.suite->Screen().BellCount();
        Run("kwrank9", c.keys);
        ASSERT_EQ(HandedTo(), "kwlist");
        EXPECT_EQ(Handed().handOffText, c.handOff);
        EXPECT_EQ(List(), c.list);
        EXPECT_EQ(harness.suite->Screen().BellCount() - bells,
                  c.keys.find("13-") == std::string::npos ? 0 : 1);
    }
    // The question on line 25, the value from column 40 with today's date offered.
    Run("kwrank9", "n{Esc}");
    EXPECT_EQ(RowOf(WaitScreens().at(1), 25).substr(11, 36),
              "Print only QSL's on/after : 06-01-89");
    EXPECT_TRUE(harness.InColours(25, 40, 8, 7, 0)) << "the date given back in normal colours";
}

TEST_F(Kwrank9, EscAtEitherQuestionGoesBackToTheMenuWithoutSorting) {
    WriteDatedLogbook();
    Run("kwrank9", "{Esc}");
    EXPECT_TRUE(harness.InColours(1, 19, 5, 0, 7)) << "ALL highlighted";
    EXPECT_EQ(harness.Text(1, 1 + static_cast<int>(kFirstQuestion.size()), 5), " EXIT");
    for (std::string keys : {"{Esc}", "n{Esc}", "n0101{Esc}"}) {
        SCOPED_TRACE(keys);
        Run("kwrank9", keys);
        EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank9", "kwhub"}));
        EXPECT_FALSE(fs::exists(files.Path("QXALPHA.KEY")));
    }
}

TEST_F(Kwrank9, EscPressedDuringTheSortGoesBackToTheMenu) {
    WriteDatedLogbook();
    harness.keys.Press("y");
    harness.keys.TypeAhead("{Esc}");
    Run("kwrank9");
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_TRUE(fs::exists(files.Path("QXALPHA.KEY"))) << "the sort ran";

    // Any other key is only taken away.
    harness.keys.Press("y");
    harness.keys.TypeAhead("x");
    Run("kwrank9");
    EXPECT_EQ(HandedTo(), "kwlist");
}

TEST_F(Kwrank9, AnEmptyContactFileGoesBackToTheMenu) {
    files.Write("HCONTACT.DAT", "");
    block.recordCount[1] = 0;
    Run("kwrank9", "y");
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_FALSE(fs::exists(files.Path("QXALPHA.KEY")));
}

// A logbook of only its default record selects no contact: the list holds its end mark alone,
// for a page of headings. A contact file of one byte is as an empty one: back to the menu.
TEST_F(Kwrank9, ALogbookWithoutContactsSelectsNone) {
    WriteLogbook({});
    Run("kwrank9", "y");
    ASSERT_EQ(HandedTo(), "kwlist");
    EXPECT_EQ(List(), " 1 \r\n 0 \r\n");

    fs::remove(files.Path("QXALPHA.KEY"));
    files.Write("HCONTACT.DAT", "x");
    auto before = Snapshot();
    Run("kwrank9", "y");
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Kwrank9, SortsALargeLogbookInSectionsUnderTheDataPath) {
    block.dataPath = "B:";
    testing::LogbookFixture data(harness.MapDrive('B'));
    data.WriteContacts(testing::RandomContacts(1500, 15));
    block.recordCount[1] = 1501;
    Run("kwrank9", "y");
    EXPECT_EQ(HandedTo(), "kwlist");
    EXPECT_EQ(data.Read("QXKEY02.key").substr(0, 7), " 501 \r\n");
    EXPECT_EQ(data.Read("QXKEY01.key").substr(8, 16), "\"19890601    \"  ");
    EXPECT_FALSE(fs::exists(files.Path("QXKEY01.key")));
    // One date throughout: the contacts keep their order through the sort and the merge.
    SortedListReading list = ReadSortedList(List(), 1501);
    std::vector<int> inOrder(1501);
    std::iota(inOrder.begin(), inOrder.end(), 1);
    EXPECT_EQ(list.records, inOrder);
}

// A disk that fills up under the selection, in a section file or in the list: no work file is
// left, the operator is told, and nothing is printed.
TEST_F(Kwrank9, ADiskThatFillsUpLeavesNoWorkFilesAndPrintsNothing) {
    struct Case {
        int contacts;
        rlim_t limit;
        std::string failure;
    };
    const Case cases[] = {
        {1500, 5000, "Cannot write QXKEY01.key: File too large. Nothing was printed."},
        {20, 16, "Cannot write QXALPHA.KEY: File too large. Nothing was printed."},
        {12000, 50000, "Cannot write QXALPHA.KEY: File too large. Nothing was printed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        WriteLogbook(testing::RandomContacts(c.contacts, 3));
        files.Write("QXALPHA.KEY", " 1 \r\n 0 \r\n");
        auto before = Snapshot();
        std::erase_if(before, [](const auto& file) { return file.first == "QXALPHA.KEY"; });
        {
            testing::FileSizeLimit full(c.limit);
            Run("kwrank9", "y{Enter}");
        }
        EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank9", "kwhub"}));
        EXPECT_EQ(Snapshot(), before) << "no work file left";
        ASSERT_EQ(WaitScreens().size(), 2u);
        EXPECT_EQ(RowOf(WaitScreens()[1], 1).substr(0, 23), "File is NOT Sorted ... ");
        EXPECT_EQ(RowOf(WaitScreens()[1], 25).substr(0, c.failure.size() + 14),
                  c.failure + "  Press a key.");
    }
}

// The same as the tenth section file is written, nine written before it: all ten go.
TEST_F(Kwrank9, ADiskThatFillsUpAtTheTenthSectionFileLeavesNoWorkFiles) {
    WriteLogbook(testing::RandomContacts(9100, 3));
    auto before = Snapshot();
    {
        testing::WriteFailure full("QXKEY010.key");
        Run("kwrank9", "y{Enter}");
    }
    EXPECT_EQ(Chain(), (std::vector<std::string>{"kwrank9", "kwhub"}));
    EXPECT_TRUE(Snapshot() == before) << "no work file left";
    ASSERT_EQ(WaitScreens().size(), 2u);
    EXPECT_EQ(RowOf(WaitScreens()[1], 24).substr(0, 72),
              "Cannot write QXKEY010.key: No space left on device. Nothing was printed.");
    EXPECT_EQ(RowOf(WaitScreens()[1], 25).substr(0, 8), "a key.  ");
}

// Past the ten sections of a logbook that fits the narrow key file the sections stay in memory:
// no section file is written, and equal keys (one date throughout) keep their record order
// through the sort and the merge of all sections.
TEST_F(Kwrank9, SelectsALogbookOfMoreRecordsThanTenSectionsHoldWithoutSectionFiles) {
    WriteLogbook(testing::RandomContacts(12345, 21));
    Run("kwrank9", "y");
    EXPECT_EQ(HandedTo(), "kwlist");
    SortedListReading list = ReadSortedList(List(), 12346);
    ASSERT_TRUE(list.Sound()) << list.fault;
    std::vector<int> inOrder(12346);
    std::iota(inOrder.begin(), inOrder.end(), 1);
    EXPECT_EQ(list.records, inOrder);
    for (const auto& entry : fs::directory_iterator(files.Path(".")))
        EXPECT_EQ(entry.path().filename().string().rfind("QXKEY", 0), std::string::npos)
            << entry.path();
}

TEST_F(Kwrank9, RefusesARecordCountNoDataFileCanHold) {
    WriteDatedLogbook();
    auto before = Snapshot();
    block.recordCount[1] = 9000000;
    Run("kwrank9", "y{Enter}");
    EXPECT_EQ(RowOf(WaitScreens().at(1), 24).substr(0, 62),
              "Cannot sort 9000000 records: a data file holds 8421504 at most");
    EXPECT_EQ(RowOf(WaitScreens().at(1), 25).substr(0, 19), "Nothing was printed");
    EXPECT_EQ(HandedTo(), "kwhub");
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace kestrel
