/*
 * Checks what the progress screens of a sort show and how often they reach the terminal. Each test
 * runs the same sort with another clock step, then compares the number of screens the terminal got
 * with the rows left on the text screen. Step lines are put on the text screen even when no
 * drawing is due, but the entry line is not.
 */
#include "sort/file_sort.hpp"

#include <gtest/gtest.h>

#include "platform/number_text.hpp"
#include "shared/call_key.hpp"
#include "shared/sorted_list.hpp"
#include "sort/index_sort_scheme.hpp"
#include "sort_fakes.hpp"
#include "startup/start_values.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

// The progress screens of a sort of 1500 contacts (two sections and a merge), on a clock that
// moves on by step at every look.
class SortScreensTest : public ::testing::Test {
protected:
    SortScreensTest() { SetStartValues(state); }

    void Sort(std::chrono::milliseconds step) {
        std::vector<std::string> records{testing::RecordWith(contact_record::kLength)};
        for (const testing::Contact& contact : testing::RandomContacts(1499, 3))
            records.push_back(testing::ContactRecord(contact));
        testing::FileInMemory file(records);
        SortScheme scheme = *IndexSortScheme(1, [](std::string& r) { BuildCallKey(r, ""); });
        // Each look moves the clock before giving the time, so a step of zero freezes it, and a
        // step of one interval makes a drawing due at every look.
        auto now = [this, step] { return time += step; };
        DrawPace pace(ctx, now);
        SortScreens screens(ctx, pace);
        SortRecords({scheme, file, files, screens, &file});
        // The last entry merged.
        int last = ReadSortedList(files.files.at("QXALPHA.KEY"), 1500).records.back();
        // Record numbers start at 1 and the vector at 0. The entry line shows the key with the
        // number straight after it.
        lastEntry = CallKeyOf(records[static_cast<std::size_t>(last - 1)]) + NumberText(last);
    }

    testing::SuiteHarness harness;
    testing::RecordingTerminal terminal;
    Platform platform{terminal, harness.clock, *harness.drives, harness.printer};
    SharedState state;
    TextScreen screen;
    Context ctx{ProgramStart{state, screen, platform}};
    std::chrono::steady_clock::time_point time{};
    testing::FilesInMemory files;
    std::string lastEntry;
};

TEST_F(SortScreensTest, ShowsEveryStepButDrawsOnlyAtThePaceTheEyeCanFollow) {
    Sort(std::chrono::milliseconds(0));
    EXPECT_EQ(terminal.shown.size(), 1u) << "a clock that stands still: the first screen only";
    EXPECT_EQ(screen.RowText(1).substr(0, 24), "Sorting File Section # 2");
    EXPECT_EQ(screen.RowText(5).substr(0, 21), "Writing Array to Disk");
    EXPECT_EQ(screen.RowText(7).substr(0, 30), "Writing Combined File to Disk ");
    EXPECT_EQ(screen.RowText(9), std::string(80, ' ')) << "no entry line was due";
}

TEST_F(SortScreensTest, DrawsTheLatestLineWhenItIsDue) {
    Sort(DrawPace::kInterval);
    // 1500 records loaded and 1500 entries merged make 3000, and the step lines come on top.
    EXPECT_GT(terminal.shown.size(), 3000u)
        << "every record loaded and every entry merged, at least";
    // The one space more catches a character left over from a longer entry drawn before.
    EXPECT_EQ(screen.RowText(9).substr(0, lastEntry.size() + 1), lastEntry + " ");
}

}  // namespace
}  // namespace kestrel
