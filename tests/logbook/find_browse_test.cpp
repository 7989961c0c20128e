/*
 * Tests the routines that choose the current contact record: stepping by number or in key order,
 * getting a typed entry number, and browsing for a value in one field. The fixture writes a small
 * logbook, opens it in ctx and marks the fields a browse may use; the tests then set a starting
 * record, queue keys and check the record number returned. A browse is held in ctx.st as a field,
 * a value and a length, which BrowseSelect fills from the keyboard and BrowseForward and
 * BrowseBackward act on. Keys have to be queued before the call that waits for them.
 */
#include "logbook/find_browse.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "shared/data_files.hpp"
#include "shared/key_index.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

// Records 2 to 7; in key order 5 (W1AW), 3 (K2ABC), 2 (W8XYZ), 6 (N0XX), 4 (G3ABC); 7 deleted.
class FindBrowse : public testing::RoutineTest {
protected:
    // Record 1 is the default record, so the contacts start at record 2 and entry n is record n +
    // 1. The tests rely on these exact cities and on the blank states of G3ABC and W1AW; changing
    // them moves the expected record numbers.
    FindBrowse() {
        files.WriteContacts({
            {.call = "W8XYZ", .city = "NEW YORK", .state = "NY"},
            {.call = "K2ABC", .city = "Newark", .state = "NJ"},
            {.call = "G3ABC", .city = "Port Newton", .state = "  "},
            {.call = "W1AW", .city = "Boston"},
            {.call = "N0XX", .city = "Denver", .state = "CO"},
            {.call = ""},
        });
        files.WriteBalancedIndex();
        ctx.st.fileSelector = kContactFile;
        LoadLayout(ctx);
        // The marks go in once LoadLayout has filled the table. The key sequences in the tests
        // count these thirteen fields: five Downs from field 1 pass 2, 9, 10 and 11 and stop at
        // 12, so adding or removing one changes what they select.
        for (int field : {1, 2, 9, 10, 11, 12, 13, 14, 15, 17, 18, 23, 24}) {
            ctx.layout[static_cast<std::size_t>(field)].browse = 1;
        }
        OpenDataFile(ctx);
        CountRecords(ctx);
        ctx.st.keyFileSelector = 1;
        OpenKeyFile(ctx);
    }

    double& Current() { return ctx.st.currentRecord[kContactFile]; }

    // A browse in force, as a selection would leave it, from record `from`.
    void BrowseOn(int field, const std::string& value, double from) {
        ctx.st.browseField = static_cast<std::int16_t>(field);
        ctx.st.browseValue = value;
        // The length has to agree with the value, as it does after a selection, where NEW gives 3.
        ctx.st.browseLength = static_cast<std::int16_t>(value.size());
        Current() = from;
    }

    double Browse(const char* keys) {
        harness.keys.Press(keys);
        return BrowseSelect(ctx);
    }

    std::string Line25AtLastWait() {
        // Rows of a saved screen lie 81 characters apart, 80 of text and one between, so row 25
        // starts at 24 * 81 = 1944. At least one wait must have happened, since back() needs a
        // non-empty list.
        return harness.keys.ScreensAtWaits().back().substr(24 * 81, 80);
    }
};

TEST_F(FindBrowse, StepsByRecordNumberAndStopsAtTheEnds) {
    struct Case {
        // By number the deleted record 7 is a stop like the others, and a step past either end
        // returns the record it started from.
        double current, next, previous;
    } cases[] = {{1, 2, 1}, {4, 5, 3}, {7, 7, 6}};
    for (const Case& c : cases) {
        Current() = c.current;
        EXPECT_EQ(NextByNumber(ctx), c.next);
        EXPECT_EQ(PreviousByNumber(ctx), c.previous);
    }
}

TEST_F(FindBrowse, StepsInCallDistrictOrder) {
    struct Case {
        // In key order the ends differ: before the first contact comes the default record 1, while
        // 0 means there is nothing further, after G3ABC or before record 1.
        double current, next, previous;
    } cases[] = {{1, 5, 0}, {5, 3, 1}, {2, 6, 3}, {4, 0, 6}};
    for (const Case& c : cases) {
        Current() = c.current;
        EXPECT_EQ(NextByKey(ctx), c.next) << c.current;
        EXPECT_EQ(PreviousByKey(ctx), c.previous) << c.current;
    }
}

TEST_F(FindBrowse, GetsARecordByItsEntryNumber) {
    struct Case {
        const char* keys;
        // Enter alone takes entry 0, the default record. Five digits complete the field without
        // Enter. Entry 7 would be record 8, past the last, so it gives 7; a negative number or Esc
        // leaves the current record, 3, as it was.
        double record;
    } cases[] = {
        {"{Enter}", 1},   {"3{Enter}", 4}, {"6{Enter}", 7}, {"99999", 7},
        {"-5{Enter}", 3}, {"{Esc}", 3},    {"7{Enter}", 7},
    };
    for (const Case& c : cases) {
        Current() = 3;
        harness.keys.Press(c.keys);
        EXPECT_EQ(GetByEntry(ctx), c.record) << c.keys;
        EXPECT_TRUE(harness.keys.Empty());
    }
    harness.keys.Press("{Esc}");
    GetByEntry(ctx);
    EXPECT_EQ(harness.Text(25, 15, 31), "Enter Desired ENTRY #  : 0     ");
}

// A logbook of more than 99,999 entries asks for six digits; 99999 then gets entry 99999, and a
// number past the last entry still gets the last.
TEST_F(FindBrowse, GetsAnEntryOfSixDigitsFromALogbookThatHasThem) {
    struct Case {
        // The count includes the default record, so 100000 means 99,999 entries and still five
        // digits, while 100001 is the first count that asks for six. With six, 99999 no longer
        // fills the field and needs Enter.
        RecordNumber count;
        const char* keys;
        RecordNumber record;
        const char* line;  // line 25 from column 15
    } cases[] = {
        {150001, "123456", 123457, "Enter Desired ENTRY #  : 123456 "},
        {150001, "999999", 150001, "Enter Desired ENTRY #  : 999999 "},
        {150001, "99999{Enter}", 100000, "Enter Desired ENTRY #  :  99999 "},
        {100001, "100000", 100001, "Enter Desired ENTRY #  : 100000 "},
        {100000, "99999", 100000, "Enter Desired ENTRY #  : 99999  "},
        {100000, "12{Enter}", 13, "Enter Desired ENTRY #  :    12  "},
    };
    for (const Case& c : cases) {
        // Just the count is raised; the files keep their seven records.
        ctx.st.recordCount[kContactFile] = static_cast<double>(c.count);
        Current() = 3;
        harness.keys.Press(c.keys);
        EXPECT_EQ(GetByEntry(ctx), c.record) << c.keys;
        EXPECT_TRUE(harness.keys.Empty()) << c.keys;
        EXPECT_EQ(harness.Text(25, 15, 32), c.line) << c.keys;
    }
}

TEST_F(FindBrowse, BrowseFindsTheValueAnywhereInTheFieldWhateverItsCase) {
    // Starting at 6 shows that a selection searches from the beginning of the key order: going on
    // from 6 would have met Port Newton in record 4 first.
    Current() = 6;
    EXPECT_EQ(Browse("{Down}{Down}{Down}{Down}{Down}new{Enter}"), 3)
        << "Newark, first in key order";
    EXPECT_EQ(ctx.st.browseField, 12);
    EXPECT_EQ(ctx.st.browseValue, "NEW");
    EXPECT_EQ(ctx.st.browseLength, 3);
    EXPECT_EQ(harness.Text(23, 1, 55), std::string(21, ' ') + "Looking for City, State    :  NEW ");
    // Five cells are reversed: the three letters of NEW and a blank on either side.
    EXPECT_TRUE(harness.InColours(23, 51, 5, 0, 7));
    EXPECT_EQ(BrowseForward(ctx), 2) << "NEW YORK";
    EXPECT_EQ(BrowseForward(ctx), 4) << "Port Newton";
    // With no further match the browse shows a notice and waits, so its Enter is queued first; the
    // record stays at the last match.
    harness.keys.Press("{Enter}");
    EXPECT_EQ(BrowseForward(ctx), 4);
    EXPECT_EQ(Line25AtLastWait().substr(0, 53),
              std::string(25, ' ') + "LAST in file, press  ENTER  ");
    EXPECT_EQ(BrowseBackward(ctx), 2);
    EXPECT_EQ(BrowseBackward(ctx), 3);
    harness.keys.Press("{Enter}");
    EXPECT_EQ(BrowseBackward(ctx), 3);
    EXPECT_NE(Line25AtLastWait().find("FIRST in file"), std::string::npos);
}

TEST_F(FindBrowse, AQuestionMarkFindsBlankFields) {
    // Seven Downs reach field 14, the two-character state, so the question mark is stored as two
    // blanks.
    EXPECT_EQ(Browse("{Down}{Down}{Down}{Down}{Down}{Down}{Down}?{Enter}"), 5) << "W1AW";
    EXPECT_EQ(ctx.st.browseValue, "  ");
    EXPECT_EQ(BrowseForward(ctx), 4) << "G3ABC";
}

TEST_F(FindBrowse, NoValueSwitchesBrowseOff) {
    for (const char* keys : {"{Esc}",
                             "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
                             "{Enter}{Enter}{Enter}{Enter}{Enter}"}) {
        // An earlier browse is put in force so that the checks below prove it was cleared. The
        // second key sequence has thirteen Enters, one for each marked field, and the last one
        // leaves the selection.
        ctx.st.browseField = 12;
        ctx.st.browseValue = "NEW";
        Current() = 6;
        EXPECT_EQ(Browse(keys), 6) << keys;
        EXPECT_EQ(ctx.st.browseValue, "");
        EXPECT_EQ(ctx.st.browseField, 0);
        EXPECT_EQ(harness.Row(23), std::string(80, ' '));
        EXPECT_EQ(BrowseForward(ctx), 6) << "nothing happens with browse off";
    }
}

TEST_F(FindBrowse, UpAboveTheFirstFieldStartsAgainAtIt) {
    EXPECT_EQ(Browse("{Up}{Up}{Down}{Up}W1{Enter}"), 5);
    EXPECT_EQ(ctx.st.browseField, 1);
}

TEST_F(FindBrowse, AValueLongerThanTheFieldNeverMatches) {
    // Record 2 holds NY in this field; comparing no more than the field's two characters would
    // wrongly match it.
    BrowseOn(14, "NYC", 1);
    harness.keys.Press("{Enter}");
    EXPECT_EQ(BrowseForward(ctx), 1);
    EXPECT_NE(Line25AtLastWait().find("LAST in file"), std::string::npos);
}

TEST_F(FindBrowse, EscDuringTheSearchShowsTheRecordWhereItStarted) {
    BrowseOn(12, "ZZZ", 5);
    // The keys are already waiting when the search begins. ZZZ is in no city, so without Esc the
    // search would run on to the end notice.
    harness.keys.TypeAhead("x{Esc}");
    EXPECT_EQ(BrowseForward(ctx), 5);
    EXPECT_TRUE(harness.keys.Empty()) << "the waiting x is dropped, Esc stops the search";
    EXPECT_TRUE(harness.keys.ScreensAtWaits().empty()) << "no end notice";
}

// The browse looks at the keyboard by the clock, not once for each contact: with the clock
// standing still it polls once, at the start, whatever the size of the logbook.
TEST_F(FindBrowse, ABrowsePollsTheKeyboardByTheClockNotForEachContact) {
    files.WriteContacts(testing::RandomContacts(600, 7));
    files.WriteBalancedIndex();
    // The fixture counted and opened the small logbook, so the count is taken afresh and the key
    // file reopened for the 600 contacts.
    ctx.st.recordCount[kContactFile] = 0;
    CountRecords(ctx);
    OpenKeyFile(ctx);
    struct Case {
        std::chrono::microseconds tick;
        std::size_t most;
    } cases[] = {{std::chrono::microseconds(0), 1}, {std::chrono::microseconds(5000), 100}};
    for (const Case& c : cases) {
        harness.clock.TickEachReading(c.tick);
        BrowseOn(12, "ZZZ", 1);
        harness.keys.Press("{Enter}");
        const std::size_t before = harness.keys.Polls();
        EXPECT_EQ(BrowseForward(ctx), 1);
        // Together with the upper limit of 1, this demands exactly one poll when the clock stands
        // still; with 5 ms a reading, up to 100 are allowed for 600 contacts.
        EXPECT_GE(harness.keys.Polls() - before, 1u) << c.tick.count();
        EXPECT_LE(harness.keys.Polls() - before, c.most) << c.tick.count();
    }
}

TEST_F(FindBrowse, ACircularIndexEndsTheBrowseInsteadOfLoopingForever) {
    // 2 and 3 name each other as right children: stepping forward goes round in a circle.
    files.WriteKeyFile({{1, 0, 2, 0, ' '}, {2, 0, 3, 1, 'R'}, {3, 0, 2, 2, 'R'}});
    OpenKeyFile(ctx);
    BrowseOn(12, "ZZZ", 1);
    harness.keys.Press("{Enter}");
    // A browse that missed the circle would hang here rather than fail.
    EXPECT_EQ(BrowseForward(ctx), 1);
}

}  // namespace
}  // namespace kestrel
