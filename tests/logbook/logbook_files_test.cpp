#include "logbook/logbook_files.hpp"

#include <gtest/gtest.h>

#include "platform/io_counters.hpp"
#include "shared/screen.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::Contact;

class LogbookFiles : public testing::RoutineTest {};

// Five contacts make six records: a list that knows of one record fewer is replaced with the
// notice and asks for the index; one that knows of all of them is kept quietly.
TEST_F(LogbookFiles, AListBehindTheContactFileIsReplacedWithANoticeAndTheRebuildAskedFor) {
    struct Case {
        double count;
        bool usable;
        std::int16_t actionCode;
        const char* line25;
    } cases[] = {
        {5, false, 412, "New Deleted Entry Pointer File .... "},
        {6, true, 0, "                                    "},
    };
    for (const Case& c : cases) {
        files.WriteContacts(std::vector<Contact>(5, {.call = "W8XYZ"}));
        files.WriteBalancedIndex();
        files.WriteDeletedList(c.count, {});
        ctx.st.actionCode = 0;
        ClearLine(ctx, 25);
        Logbook logbook;
        EXPECT_EQ(OpenLogbookFiles(ctx, logbook), c.usable) << c.count;
        EXPECT_EQ(ctx.st.actionCode, c.actionCode) << c.count;
        EXPECT_EQ(harness.Text(25, 1, 36), c.line25) << c.count;
        EXPECT_EQ(files.ListValues(), (std::vector<double>{6, 2})) << c.count;
        EXPECT_EQ(ctx.st.recordCount[kContactFile], 6) << c.count;
    }
}

TEST_F(LogbookFiles, TheDefaultRecordTakesTodaysDateAndIsForcedOut) {
    files.WriteContacts({{.call = "W8XYZ"}});
    files.WriteBalancedIndex();
    files.WriteDeletedList(2, {});
    harness.clock.Set({2024, 3, 15}, {9, 5});
    Logbook logbook;
    ASSERT_TRUE(OpenLogbookFiles(ctx, logbook));
    DateDefaultRecord(ctx, logbook);
    EXPECT_EQ(
        FieldText(files.Record("HCONTACT.DAT", contact_record::kLength, 1), contact_record::kDate),
        "03-15-24");
    EXPECT_EQ(FileCounters().unsyncedWrites, 0u);
}

}  // namespace
}  // namespace kestrel
