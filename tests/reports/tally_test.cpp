/*
 * Checks the totals by state and country at three levels: contacts counted straight into a
 * TallyTable, the text of the lines made from its entries, and whole runs of kwtally. The table
 * tests build contact records with Worked and look entries up by name, with entry 0 holding the
 * overall totals. The run tests write a contact file, queue keys, and have a small "caller"
 * program hand control to kwtally. They then read the screen kept at each key wait and see which
 * probe program received control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/start_values.hpp"
#include "platform/exit_status.hpp"
#include "reports/kwtally.hpp"
#include "reports/report_numbers.hpp"
#include "reports/tally_display.hpp"
#include "reports/tally_table.hpp"
#include "shared/screen.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::Contact;
using testing::ContactRecord;

// The call is filled in so that the record does not count as deleted. The first letter of qsl is
// for sent and the second for received: "YN" adds to sent only, "NY" to received only, and "DD"
// marks a duplicate.
Contact Worked(std::string state, std::string country = "", std::string qsl = "NN") {
    return {.call = "W8XYZ", .state = state, .country = country, .qsl = qsl};
}

struct Counts {
    int total, sent, received;
    bool operator==(const Counts&) const = default;
};

Counts CountsOf(const TallyEntry& entry) {
    return {entry.total, entry.sent, entry.received};
}

// The entry named name (its first characters), or nothing.
const TallyEntry* Named(const TallyTable& table, std::string_view name) {
    // Entries run from 1 to Size() inclusive; entry 0 is left out because it holds the totals. The
    // first name with the prefix wins, so "LAND 1" could also find "LAND 10"; a trailing blank in
    // the prefix prevents that. The pointer is into the table and must not outlive it.
    for (int i = 1; i <= table.Size(); ++i) {
        if (table.Entry(i).name.starts_with(name)) return &table.Entry(i);
    }
    return nullptr;
}

TallyTable Tally(const std::vector<Contact>& contacts) {
    TallyTable table;
    for (const Contact& contact : contacts)
        table.Count(ContactRecord(contact), contact_record::kStation);
    return table;
}

TEST(TallyTable, StartsWithTheStatesAndUnknownInPlaceOfForeign) {
    TallyTable table;
    ASSERT_EQ(table.Size(), 52);
    EXPECT_EQ(table.Entry(1).code, "AL");
    EXPECT_EQ(table.Entry(36).code, "OH");
    EXPECT_EQ(table.Entry(36).name, "Ohio                ");
    EXPECT_EQ(table.Entry(52).code, "  ");
    EXPECT_EQ(table.Entry(52).name, "UNKNOWN             ");
    EXPECT_EQ(CountsOf(table.Entry(0)), (Counts{0, 0, 0}));
}

// Each case: the contacts, then an entry by name with its counts (or no such entry), the
// overall totals and the number of entries.
TEST(TallyTable, CountsByTheRulesOfTheTotals) {
    struct Case {
        const char* what;
        std::vector<Contact> contacts;
        const char* entry;
        // No value means that the table must have no entry of that name, which differs from an
        // entry with noughts.
        std::optional<Counts> counts;
        Counts totals;
        int size;
    };
    // Watch the cases that look alike. A blank state with a blank country counts under UNKNOWN,
    // but a code such as "XX" that is not in the table counts nowhere, not even in the totals. A
    // duplicate from JAPAN adds nothing to the counts, yet its country still takes a line, so the
    // size goes from 52 to 53. For CANADA, "YY" and then "NY" give 2 contacts, 1 sent and 2
    // received on one line.
    const Case cases[] = {
        {"one Ohio contact, sent",
         {Worked("OH", "", "YN")},
         "Ohio",
         Counts{1, 1, 0},
         {1, 1, 0},
         52},
        {"received only", {Worked("OH", "", "NY")}, "Ohio", Counts{1, 0, 1}, {1, 0, 1}, 52},
        {"a country after UNKNOWN, counted again",
         {Worked("", "CANADA", "YY"), Worked("", "CANADA", "NY")},
         "CANADA",
         Counts{2, 1, 2},
         {2, 1, 2},
         53},
        {"a blank state and country", {Worked("", "")}, "UNKNOWN", Counts{1, 0, 0}, {1, 0, 0}, 52},
        {"a state code not in the table",
         {Worked("XX")},
         "UNKNOWN",
         Counts{0, 0, 0},
         {0, 0, 0},
         52},
        {"a lower-case code", {Worked("oh")}, "Ohio", Counts{0, 0, 0}, {0, 0, 0}, 52},
        {"the end row's code", {Worked("??")}, "OOPS", std::nullopt, {0, 0, 0}, 52},
        {"a deleted record", {{.call = "", .state = "OH"}}, "Ohio", Counts{0, 0, 0}, {0, 0, 0}, 52},
        {"a duplicate", {Worked("OH", "", "DD")}, "Ohio", Counts{0, 0, 0}, {0, 0, 0}, 52},
        {"a duplicate's country keeps its line",
         {Worked("", "JAPAN", "DD")},
         "JAPAN",
         Counts{0, 0, 0},
         {0, 0, 0},
         53},
        {"one duplicate flag alone counts",
         {Worked("OH", "", "DY")},
         "Ohio",
         Counts{1, 0, 1},
         {1, 0, 1},
         52},
        {"a state with a country counts under the state",
         {Worked("TX", "USA")},
         "Texas",
         Counts{1, 0, 0},
         {1, 0, 0},
         52},
    };
    for (const Case& c : cases) {
        TallyTable table = Tally(c.contacts);
        const TallyEntry* entry = Named(table, c.entry);
        if (c.counts) {
            ASSERT_NE(entry, nullptr) << c.what;
            EXPECT_EQ(CountsOf(*entry), *c.counts) << c.what;
        } else {
            EXPECT_EQ(entry, nullptr) << c.what;
        }
        EXPECT_EQ(CountsOf(table.Entry(0)), c.totals) << c.what;
        EXPECT_EQ(table.Size(), c.size) << c.what;
    }
}

TEST(TallyTable, CountriesBeyondTheLastEntryCountUnderUnknown) {
    TallyTable table;
    // Each pass brings a new country and so a new entry, until the table is full. The two contacts
    // after it show what a full table does: a new country goes to UNKNOWN, while LAND 0, already
    // listed, still counts on its own line.
    for (int i = 0; table.Size() < kMostTallyEntries; ++i)
        table.Count(ContactRecord(Worked("", "LAND " + std::to_string(i))),
                    contact_record::kStation);
    table.Count(ContactRecord(Worked("", "ONE TOO MANY")), contact_record::kStation);
    table.Count(ContactRecord(Worked("", "LAND 0")), contact_record::kStation);
    EXPECT_EQ(table.Size(), kMostTallyEntries);
    EXPECT_EQ(Named(table, "ONE TOO MANY"), nullptr);
    EXPECT_EQ(table.Entry(kUnknownEntry).total, 1);
    EXPECT_EQ(Named(table, "LAND 0 ")->total, 2);
    // One contact for each entry after UNKNOWN, plus the two counted once the table was full.
    EXPECT_EQ(table.Entry(0).total, kMostTallyEntries - kUnknownEntry + 2);
}

TEST(TallyTable, CountsDoNotWrapAt32767) {
    TallyTable table;
    const std::string record = ContactRecord(Worked("OH", "", "YY"));
    // 40000 is beyond 32767, the most a signed 16-bit count can hold.
    for (int i = 0; i < 40000; ++i)
        table.Count(record, contact_record::kStation);
    EXPECT_EQ(CountsOf(*Named(table, "Ohio")), (Counts{40000, 40000, 40000}));
    EXPECT_EQ(CountsOf(table.Entry(0)), (Counts{40000, 40000, 40000}));
}

TEST(TallyDisplay, WideCountsAreShownWholeAndTheNameMakesRoom) {
    auto line = [](int total, int sent, int received, std::string name) {
        return TallyEntryLine({"OH", std::move(name), total, sent, received});
    };
    EXPECT_EQ(line(1, 1, 0, "Ohio                "), "    1    1    0  Ohio    ");
    EXPECT_EQ(line(9999, 0, 12, "CANADA         "), " 9999    0   12  CANADA  ");
    // A count too wide for its column keeps all its digits and a leading blank, and the name gives
    // up the room. 12345 leaves eight letters, "Massachu"; 123456 with 23456 takes two columns
    // more and leaves "Massac"; three counts of seven digits leave no name at all.
    EXPECT_EQ(line(12345, 3, 2, "Massachusetts       "), " 12345    3    2  Massachu");
    EXPECT_EQ(line(123456, 23456, 2, "Massachusetts       "), " 123456 23456    2  Massac");
    EXPECT_EQ(line(1234567, 1234567, 1234567, "Ohio"), " 1234567 1234567 1234567  ");

    EXPECT_EQ(TallyTotalsLine({"", "", 1, 1, 0}),
              "Total =     1   Total Sent =     1   Total Received =     0 ");
    EXPECT_EQ(TallyTotalsLine({"", "", 123456, 0, 0}),
              "Total = 123456   Total Sent =     0   Total Received =     0 ");
    std::string widest = TallyTotalsLine({"", "", 1234567, 1234567, 1234567});
    EXPECT_EQ(widest, "Total = 1234567 Total Sent = 1234567 Total Received = 1234567 ");
    // The widest line is 16 + 21 + 25 = 62 characters, and the 17 of ", press  ENTER   " bring it
    // to 79, one short of the 80-column row.
    EXPECT_LE(widest.size() + 17, 79u) << "the line and its press-Enter notice fit";
}

// Running numbers on the screen: one after another, none split across the end of a row.
class RunningNumbers : public testing::RoutineTest {};

TEST_F(RunningNumbers, FollowEachOtherAndStartANewRowWhenTheyDoNotFit) {
    ClearScreen(ctx);
    for (int n = 1; n <= 30; ++n)
        PrintRunningNumber(ctx, n);
    std::string first;
    // 1 to 9 take three columns each and 10 to 22 take four: 27 + 52 = 79. The one column left
    // cannot hold " 23 ", so it stays blank and 23 opens the next row.
    for (int n = 1; n <= 22; ++n)
        first += " " + std::to_string(n) + " ";
    ASSERT_EQ(first.size(), 79u) << "23 would not fit in the last column";
    EXPECT_EQ(ctx.screen.RowText(1), first + " ");
    EXPECT_EQ(ctx.screen.RowText(2).substr(0, 33), " 23  24  25  26  27  28  29  30  ");
}

// kwtally handed control with an action code, over a logbook of the given contacts; kwhub and
// kwdesk are probes that end the run.
class Kwtally : public ::testing::Test {
protected:
    Kwtally() {
        harness.Probe("kwhub");
        harness.Probe("kwdesk");
    }

    void Run(const std::vector<Contact>& contacts, const std::string& keys,
             std::int16_t action = action_code::kFromMenu) {
        files.WriteContacts(contacts);
        harness.keys.Press(keys);
        // The caller stands in for the program that would start kwtally. It sets the start values
        // first and the action code after them, so that the code under test is the one handed
        // over.
        harness.suite->Register("caller", [action](Context& ctx) {
            SetStartValues(ctx.st);
            ctx.st.actionCode = action;
            return HandOver(ctx.st, "kwtally");
        });
        harness.Run("caller");
        // A key left in the queue means that kwtally waited fewer times than the test supposes.
        EXPECT_TRUE(harness.keys.Empty()) << "keys left over";
    }

    // Row r of the screen at key wait w (from 0).
    std::string RowAt(std::size_t wait, int row) const {
        // A kept screen is one string with 81 characters to a row, 80 columns and a separator, so
        // row 25 starts at 24 * 81 = 1944. Tests check Waits() first, because at() throws for a
        // wait that did not happen.
        return harness.keys.ScreensAtWaits().at(wait).substr(static_cast<std::size_t>(row - 1) * 81,
                                                             80);
    }
    std::size_t Waits() const { return harness.keys.ScreensAtWaits().size(); }

    // Must stay declared before files, whose initializer uses the harness's folder.
    testing::SuiteHarness harness;
    testing::LogbookFixture files{harness.folder.Path()};
};

// Contacts that give the table `entries` entries: one per country after the 52 of the states.
std::vector<Contact> WithEntries(int entries) {
    std::vector<Contact> contacts{Worked("OH", "", "YN")};
    // Numbering from 53 makes the country's number its entry number: LAND 60 is entry 60. The Ohio
    // contact adds no entry, as the states are there from the start.
    for (int i = 53; i <= entries; ++i)
        contacts.push_back(Worked("", "LAND " + std::to_string(i)));
    return contacts;
}

TEST_F(Kwtally, OneOhioContactFromTheMenu) {
    Run({Worked("OH", "", "YN")}, "{Enter}");
    ASSERT_EQ(Waits(), 1u);
    std::string header = "TOTAL QSNT QREC  STATE    ";
    EXPECT_EQ(RowAt(0, 1), header + " " + header + " " + header);
    EXPECT_EQ(RowAt(0, 3).substr(0, 27), "    0    0    0  Alabama   ");
    // Ohio is entry 36: the 16th of the second column.
    EXPECT_EQ(RowAt(0, 18).substr(27, 27), "    1    1    0  Ohio      ");
    // Entries fill rows 3 to 22 downwards, 20 to a column, with columns 27 characters apart.
    // UNKNOWN is entry 52, the 12th of the third column, so it stands on row 14.
    EXPECT_EQ(RowAt(0, 14).substr(54, 26), "    0    0    0  UNKNOWN  ");
    EXPECT_EQ(RowAt(0, 15).substr(54), std::string(26, ' ')) << "12 entries in the third column";
    EXPECT_EQ(RowAt(0, 25).substr(0, 77),
              "Total =     1   Total Sent =     1   Total Received =     0 "
              ", press  ENTER   ");
    EXPECT_EQ(harness.Text(25, 31, 14), " .... OK .... ");
    EXPECT_TRUE(harness.WasProbed("kwhub"));
    EXPECT_EQ(harness.Probed("kwhub").actionCode, action_code::kFromMenu);
}

TEST_F(Kwtally, FromTheLogbookItReturnsToTheLogbookWithTheBlockKept) {
    Run({Worked("OH")}, "{Enter}", action_code::kTotals);
    EXPECT_FALSE(harness.WasProbed("kwhub"));
    ASSERT_TRUE(harness.WasProbed("kwdesk"));
    EXPECT_EQ(harness.Probed("kwdesk").actionCode, action_code::kTotals);
}

TEST_F(Kwtally, UpAtTheTotalsOfOnePageShowsTheSamePageAgain) {
    // With 52 entries there is no page before this one, so Up draws the list from entry 1 again
    // and waits a second time.
    Run({Worked("OH")}, "{Up}{Enter}");
    ASSERT_EQ(Waits(), 2u);
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(RowAt(1, row), RowAt(0, row)) << "row " << row;
}

TEST_F(Kwtally, SixtyEntriesFillOnePageAndTheNextHoldsOnlyAHeader) {
    Run(WithEntries(60), "{Enter}{Enter}");
    ASSERT_EQ(Waits(), 2u);
    // Entry 60 takes the last place, row 22 of the third column. A full page asks to continue even
    // when no entry follows, so the totals come on a page of their own: 9 contacts, one from Ohio
    // and eight from LAND 53 to LAND 60.
    EXPECT_EQ(RowAt(0, 22).substr(54, 26), "    1    0    0  LAND 60  ");
    EXPECT_EQ(RowAt(0, 25).substr(0, 48), std::string(20, ' ') + "To continue, press  ENTER   ");
    EXPECT_EQ(RowAt(1, 1), "TOTAL QSNT QREC  STATE    " + std::string(54, ' '));
    for (int row = 2; row <= 24; ++row)
        EXPECT_EQ(RowAt(1, row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(RowAt(1, 25).substr(0, 14), "Total =     9 ");
}

TEST_F(Kwtally, UpGoesBackAPageAndFromAShortLastPageToTheSixtyBeforeIt) {
    // 130 entries: pages of 1-60, 61-120 and 121-130. Up at the second page's prompt shows the
    // first again; Up at the totals, after 130, shows 11 to 70.
    Run(WithEntries(130), "{Enter}{Up}{Enter}{Enter}{Up}{Enter}{Enter}{Enter}");
    ASSERT_EQ(Waits(), 8u);
    EXPECT_EQ(RowAt(1, 3).substr(0, 26), "    1    0    0  LAND 61  ");
    EXPECT_EQ(RowAt(2, 3).substr(0, 26), "    0    0    0  Alabama  ");
    EXPECT_EQ(RowAt(4, 3).substr(0, 26), "    1    0    0  LAND 121 ");
    EXPECT_EQ(RowAt(4, 25).substr(0, 6), "Total ");
    EXPECT_EQ(RowAt(5, 3).substr(0, 26), "    0    0    0  Georgia  ") << "entry 11";
    EXPECT_EQ(RowAt(5, 22).substr(54, 26), "    1    0    0  LAND 70  ");
    EXPECT_EQ(RowAt(5, 25).substr(20, 11), "To continue");
}

// Without a contact layout whose field 1 is Station Worked it cannot tell a deleted record: it
// stops at start, naming the layout file, counts nothing and goes back to the menu, whether the
// menu or the logbook started it; the run goes on.
TEST_F(Kwtally, WithoutALayoutThatServesItItGoesBackToTheMenu) {
    harness.MapDrive('B');
    files.WriteContacts({Worked("OH", "", "YN")});
    const std::int16_t callers[] = {action_code::kFromMenu, action_code::kTotals};
    for (std::size_t i = 0; i < std::size(callers); ++i) {
        const std::int16_t action = callers[i];
        // The harness is used again for the second caller. The screens of earlier runs stay in its
        // list, so pass i has its only wait at index i and the count must be i + 1.
        harness.NewProcess();
        harness.keys.Press("{Enter}");
        harness.suite->Register("caller", [action](Context& ctx) {
            SetStartValues(ctx.st);
            ctx.st.programPath = "B:";
            ctx.st.actionCode = action;
            return HandOver(ctx.st, "kwtally");
        });
        EXPECT_EQ(harness.Run("caller"), exit_status::kOk) << action;
        ASSERT_EQ(Waits(), i + 1) << action;
        std::string message;
        // The rows are joined so that the search does not depend on which of them holds the text.
        for (int row = 22; row <= 25; ++row)
            message += RowAt(i, row);
        EXPECT_NE(message.find("kwtally cannot use the screen layout"), std::string::npos)
            << message;
        EXPECT_NE(message.find("for the menu."), std::string::npos) << message;
        EXPECT_EQ(harness.suite->Started(),
                  (std::vector<std::string>{"caller", "kwtally", "kwhub"}))
            << action;
        // The menu gets kNothing whichever code came in, unlike a normal finish, which keeps the
        // code.
        EXPECT_EQ(harness.Probed("kwhub").actionCode, action_code::kNothing) << action;
    }
}

// An empty contact file, or one of a single byte, shorter than the default record, holds
// nothing to count: kwtally hands back at once.
TEST_F(Kwtally, AnEmptyContactFileHandsBackAtOnce) {
    harness.suite->Register("caller", [](Context& ctx) {
        SetStartValues(ctx.st);
        ctx.st.actionCode = action_code::kFromMenu;
        return HandOver(ctx.st, "kwtally");
    });
    // The bytes are written directly and Run is not used, because WriteContacts would put a
    // default record in the file. No key is queued: there must be no wait, and the OK notice must
    // not appear.
    for (const char* bytes : {"", "x"}) {
        files.Write("HCONTACT.DAT", bytes);
        harness.keys.Press("");
        harness.Run("caller");
        EXPECT_TRUE(harness.WasProbed("kwhub")) << bytes;
        EXPECT_EQ(Waits(), 0u) << bytes;
        EXPECT_EQ(harness.Text(25, 31, 14), std::string(14, ' ')) << bytes;
    }
}

// A logbook of only its default record has no contact to count: one page of noughts.
TEST_F(Kwtally, ALogbookOfOnlyItsDefaultRecordCountsNone) {
    // Unlike the empty file above, this one has its default record, so the page is drawn and waits
    // for Enter.
    Run({}, "{Enter}");
    ASSERT_EQ(Waits(), 1u);
    EXPECT_EQ(RowAt(0, 3).substr(0, 27), "    0    0    0  Alabama   ");
    EXPECT_EQ(RowAt(0, 25).substr(0, 60),
              "Total =     0   Total Sent =     0   Total Received =     0 ");
}

TEST_F(Kwtally, StartedOnItsOwnItStartsKwstart) {
    harness.Probe("kwstart");
    // No caller runs first, so kwtally has been handed nothing and must pass control to kwstart,
    // not to the menu.
    harness.Run("kwtally");
    EXPECT_TRUE(harness.WasProbed("kwstart"));
    EXPECT_FALSE(harness.WasProbed("kwhub"));
}

}  // namespace
}  // namespace kestrel
