// The index rebuild reached as an operator reaches it: from the menu's "SF", and from the
// logbook when it leaves a new logbook or finds its index missing or its deleted-entry list
// behind. The programs run as they do in a run of the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "rank_harness.hpp"
#include "shared/call_key.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {
namespace {

using testing::Contact;
using testing::KeyRow;
using testing::RankTest;

namespace fs = std::filesystem;

// The records with a call, in key order with equal keys in record order.
std::vector<int> ByKey(const std::vector<Contact>& contacts) {
    std::vector<int> records;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        if (!contacts[i].call.empty()) records.push_back(static_cast<int>(i) + 2);
    }
    auto key = [&](int r) {
        return CallKey(contacts[static_cast<std::size_t>(r - 2)].call, false);
    };
    std::stable_sort(records.begin(), records.end(), [&](int a, int b) { return key(a) < key(b); });
    return records;
}

// Contacts of distinct calls, so that key order is one order.
std::vector<Contact> DistinctContacts() {
    std::vector<Contact> contacts;
    for (const char* call : {"W8XYZ", "K2AB", "DL1ABC", "N1QQ", "G4XYZ", "W0ZZ", "AA5B", "JA1A"})
        contacts.push_back({.call = call});
    return contacts;
}

class MenuSortFile : public RankTest {
protected:
    MenuSortFile() : RankTest({"kwstart", "kwdesk"}) {}
};

TEST_F(MenuSortFile, RebuildsTheIndexesAskedForAndReturnsToTheMenu) {
    std::vector<Contact> contacts = DistinctContacts();
    WriteLogbook(contacts);
    files.Write("HCONTACT.KEY", std::string(13, '\0'));
    files.Write("hmcounty.DAT", testing::RecordWith(81) +
                                    testing::RecordWith(81, {{county_record::kKey, "OH ADAMS"}}));
    Run("kwhub",
        "SFyn"
        "QU");
    EXPECT_EQ(Chain(), (std::vector<std::string>{"kwhub", "kwrank0", "kwrank5", "kwrank2",
                                                 "kwrank0", "kwhub"}));
    std::vector<std::string> screens = WaitScreens();
    ASSERT_EQ(screens.size(), 6u) << "a menu for S and F, the two questions, a menu for Q and U";
    EXPECT_EQ(RowOf(screens[2], 25).substr(0, 20), " SF   QSO Info  by  ");
    EXPECT_EQ(RowOf(screens[3], 25).substr(0, 18), " SF   County  by  ");
    EXPECT_EQ(RowOf(screens[4], 1).substr(13, 41), "----->    KESTREL   Main Menu     <------");
    EXPECT_EQ(testing::InKeyOrder(files.KeyRows()), ByKey(contacts));
    EXPECT_FALSE(fs::exists(files.Path("Hmcounty.KEY"))) << "No for the county file";
}

class LogbookRebuild : public RankTest {
protected:
    LogbookRebuild() : RankTest({"kwhub", "kwstart", "kwlist"}) {
        files.Write("KWOWNER.DAT", testing::OwnerRecord());
    }
    // Station Worked on the screen at the last key wait.
    std::string ShownCall() const { return RowOf(WaitScreens().back(), 4).substr(18, 6); }
};

TEST_F(LogbookRebuild, LeavingANewLogbookRebuildsItsIndexAndGoesToTheMenu) {
    Run("kwdesk", "AW5NEW{Enter}{Esc}Y{Esc}{Esc}");
    EXPECT_EQ(Chain(), (std::vector<std::string>{"kwdesk", "kwrank5", "kwrank2", "kwhub"}));
    EXPECT_EQ(Handed().actionCode, 411);
    EXPECT_EQ(files.Read("QXALPHA.KEY"), "      1\r\n      2\r\n      0\r\n");
    EXPECT_EQ(files.KeyRows(), (std::vector<KeyRow>{{1, 0, 2, 0, '\0'}, {2, 0, 0, 1, 'R'}}));
    EXPECT_EQ(files.ListValues(), (std::vector<double>{2, 2}));
}

TEST_F(LogbookRebuild, ALogbookWhoseIndexIsMissingOrListIsBehindIsRebuiltAndOpens) {
    struct Case {
        const char* what;
        bool keyFile;
        double listCount;
    };
    const std::vector<Contact> contacts = DistinctContacts();
    for (const Case& c : {Case{"no key file", false, 9}, Case{"list behind", true, 4}}) {
        SCOPED_TRACE(c.what);
        WriteLogbook(contacts);
        if (!c.keyFile) fs::remove(files.Path("HCONTACT.KEY"));
        files.WriteDeletedList(c.listCount, {});
        block.actionCode = 0;
        Run("kwdesk", "{Down}{Down}{Esc}");
        EXPECT_EQ(Chain(),
                  (std::vector<std::string>{"kwdesk", "kwrank5", "kwrank2", "kwdesk", "kwhub"}));
        EXPECT_EQ(testing::InKeyOrder(files.KeyRows()), ByKey(contacts));
        EXPECT_EQ(files.ListValues(), (std::vector<double>{9, 2}));
        // Back in the logbook, the Down arrow steps by the new index.
        std::vector<int> order = ByKey(contacts);
        std::string second = contacts[static_cast<std::size_t>(order[1] - 2)].call;
        EXPECT_EQ(ShownCall(), (second + "      ").substr(0, 6));
    }
}

}  // namespace
}  // namespace kestrel
