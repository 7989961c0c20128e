#include "logbook/record_display.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "desk_harness.hpp"
#include "logbook/logbook.hpp"
#include "shared/screen_layout.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

class RecordDisplay : public testing::RoutineTest {
protected:
    RecordDisplay() {
        files.WriteContacts({{.call = "W8XYZ"}, {.call = "K2ABC"}, {.call = "W1AW"}});
        ctx.st.fileSelector = kContactFile;
        LoadLayout(ctx);
        OpenDataFile(ctx);
        SetContactCount(ctx, 4);
    }
};

// 0 shows the default record; a number that names no record of the file, the last one.
TEST_F(RecordDisplay, ShowsTheRecordAskedForOrTheLastOne) {
    struct Case {
        RecordNumber asked, shown;
        const char* call;
        const char* entry;
    } cases[] = {
        {0, 1, "     ", "    0"},  {1, 1, "     ", "    0"}, {3, 3, "K2ABC", "    2"},
        {4, 4, "W1AW ", "    3"},  {5, 4, "W1AW ", "    3"}, {99, 4, "W1AW ", "    3"},
        {-2, 4, "W1AW ", "    3"},
    };
    for (const Case& c : cases) {
        ShowRecord(ctx, c.asked);
        EXPECT_EQ(CurrentContact(ctx), c.shown) << c.asked;
        EXPECT_EQ(ctx.st.currentRecord[kContactFile], static_cast<double>(c.shown)) << c.asked;
        EXPECT_EQ(harness.Text(4, 19, 5), c.call) << c.asked;
        EXPECT_EQ(harness.Text(1, 46, 6), std::string(" ") + c.entry) << c.asked;
        EXPECT_EQ(harness.Text(1, 35, 9), c.shown == 1 ? " DEFAULT " : "         ") << c.asked;
    }
}

// The entry number stands right-aligned to column 51 in any width up to six digits, and a
// shorter one after a longer one leaves nothing of it behind.
TEST_F(RecordDisplay, EntryNumbersOfUpToSixDigitsEndAtColumn51) {
    struct Case {
        RecordNumber record;
        const char* shown;  // columns 44 to 53
    } cases[] = {
        {1000000, "  999999  "}, {100001, "  100000  "}, {100000, "   99999  "},
        {10001, "   10000  "},   {2, "       1  "},
    };
    SetContactCount(ctx, 1000000);
    for (const Case& c : cases) {
        SetCurrentContact(ctx, c.record);
        ShowEntryNumber(ctx);
        EXPECT_EQ(harness.Text(1, 44, 10), c.shown) << c.record;
    }
}

// What a block value saved by another program asks the logbook to show when it comes back.
TEST(RecordToShow, AWholeNumberIsTakenAsItStandsAnythingElseAsTheDefaultRecord) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct Case {
        double saved;
        RecordNumber shown;
    } cases[] = {
        {0, 0},   {1, 1},  {3, 3},    {250000, 250000}, {1e12, 2147483647}, {-0.0, 0},
        {2.5, 0}, {-2, 0}, {-0.5, 0}, {NAN, 0},         {kInfinity, 0},     {-kInfinity, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordToShowOf(c.saved), c.shown) << c.saved;
}

// Back from another program with a saved record that names no record, the operator meets the
// default record; one past the last record shows the last.
class ReturnToDesk : public testing::DeskTest {};

TEST_F(ReturnToDesk, ASavedRecordThatIsNoRecordNumberShowsTheDefaultRecord) {
    WriteLogbook({{.call = "W8XYZ"}, {.call = "K2ABC"}, {.call = "W1AW"}});
    struct Case {
        double saved;
        const char* entry;
    } cases[] = {
        {3, "    2"},   {0, "    0"},  {9, "    3"},   {1e300, "    3"},
        {2.5, "    0"}, {-3, "    0"}, {NAN, "    0"},
    };
    for (const Case& c : cases) {
        RunShowing(c.saved, "{Esc}");
        EXPECT_EQ(RowAtWait(0, 1).substr(46, 5), c.entry) << c.saved;
        EXPECT_EQ(Handed().savedRecord, std::stod(c.entry) + 1) << c.saved;
    }
}

}  // namespace
}  // namespace kestrel
