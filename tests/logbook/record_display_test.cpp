#include "logbook/record_display.hpp"

#include <gtest/gtest.h>

#include <cmath>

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
        ContactCount(ctx) = 4;
    }
};

// 0 shows the default record; a number that names no record of the file, the last one.
TEST_F(RecordDisplay, ShowsTheRecordAskedForOrTheLastOne) {
    struct Case {
        double asked, shown;
        const char* call;
        const char* entry;
    } cases[] = {
        {0, 1, "     ", "    0"},  {1, 1, "     ", "    0"},   {3, 3, "K2ABC", "    2"},
        {4, 4, "W1AW ", "    3"},  {5, 4, "W1AW ", "    3"},   {99, 4, "W1AW ", "    3"},
        {-2, 4, "W1AW ", "    3"}, {2.5, 4, "W1AW ", "    3"}, {NAN, 4, "W1AW ", "    3"},
    };
    for (const Case& c : cases) {
        ShowRecord(ctx, c.asked);
        EXPECT_EQ(CurrentContact(ctx), c.shown) << c.asked;
        EXPECT_EQ(harness.Text(4, 19, 5), c.call) << c.asked;
        EXPECT_EQ(harness.Text(1, 47, 5), c.entry) << c.asked;
        EXPECT_EQ(harness.Text(1, 35, 9), c.shown == 1 ? " DEFAULT " : "         ") << c.asked;
    }
}

}  // namespace
}  // namespace kestrel
