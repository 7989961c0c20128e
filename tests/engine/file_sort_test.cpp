#include "engine/file_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/index_sort_scheme.hpp"
#include "engine/start_values.hpp"
#include "platform/number_text.hpp"
#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/sorted_list.hpp"
#include "support/logbook_fixture.hpp"
#include "support/sort_fakes.hpp"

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
        auto now = [this, step] { return time += step; };
        DrawPace pace(ctx, now);
        SortScreens screens(ctx, pace);
        SortRecords({scheme, file, files, screens, &file});
        // The entry lines of the merge, last first.
        std::vector<int> list = ReadSortedList(files.files.at("QXALPHA.KEY"), 1500).records;
        for (auto r = list.rbegin(); r != list.rend(); ++r)
            lastEntries.push_back(CallKeyOf(records[static_cast<std::size_t>(*r - 1)]) +
                                  NumberText(*r));
    }

    testing::SuiteHarness harness;
    testing::RecordingTerminal terminal;
    Platform platform{terminal, harness.clock, *harness.drives, harness.printer};
    SharedState state;
    TextScreen screen;
    Context ctx{ProgramStart{state, screen, platform}};
    std::chrono::steady_clock::time_point time{};
    testing::FilesInMemory files;
    std::vector<std::string> lastEntries;
};

TEST_F(SortScreensTest, ShowsEveryStepButDrawsOnlyAtThePaceTheEyeCanFollow) {
    Sort(std::chrono::milliseconds(0));
    EXPECT_EQ(terminal.shown.size(), 1u) << "a clock that stands still: the first screen only";
    EXPECT_EQ(screen.RowText(1).substr(0, 24), "Sorting File Section # 2");
    EXPECT_EQ(screen.RowText(5).substr(0, 21), "Writing Array to Disk");
    EXPECT_EQ(screen.RowText(7).substr(0, 30), "Writing Combined File to Disk ");
    EXPECT_EQ(screen.RowText(9), std::string(80, ' ')) << "no entry line was due";
}

// A clock that has moved on enough at every look: the screen is drawn at every look, which comes
// once in DrawPace::kCallsPerLook records loaded or entries merged, never for each of them.
TEST_F(SortScreensTest, DrawsTheLatestLineWhenItIsDue) {
    Sort(DrawPace::kInterval);
    const std::size_t events = 1500 + 1500;
    EXPECT_GE(terminal.shown.size(), events / DrawPace::kCallsPerLook);
    EXPECT_LE(terminal.shown.size(), 2 * events / DrawPace::kCallsPerLook);
    // The line of the last look: one of the last entries merged.
    const std::string row = screen.RowText(9);
    const auto latest =
        std::find_if(lastEntries.begin(), lastEntries.begin() + DrawPace::kCallsPerLook,
                     [&row](const std::string& entry) {
                         return row.substr(0, entry.size() + 1) == entry + " ";
                     });
    EXPECT_NE(latest, lastEntries.begin() + DrawPace::kCallsPerLook) << row;
}

// A sort cut short by a failure other than a file the system refused, here a key that cannot be
// made after the first section file is written, leaves none of its work files behind.
TEST_F(SortScreensTest, ASortCutShortByAnyFailureLeavesNoWorkFiles) {
    testing::LogbookFixture data(harness.folder.Path());
    data.WriteContacts(testing::RandomContacts(2499, 5));
    state.fileSelector = 1;
    state.recordCount[1] = 2500;
    SortScheme scheme = *IndexSortScheme(1, {});
    int keys = 0;
    scheme.key = [&keys, key = scheme.key](std::string_view record) {
        if (++keys == 1500) throw std::runtime_error("no key");
        return key(record);
    };
    DrawPace pace(ctx, [this] { return time; });
    EXPECT_THROW(SortDataFile(ctx, scheme, FileUpkeepMode::LeaveAlone, pace), std::runtime_error);
    CloseAll(ctx);
    EXPECT_EQ(keys, 1500);
    for (const auto& entry : std::filesystem::directory_iterator(harness.folder.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.rfind("QXKEY", 0) != 0 && name != "QXALPHA.KEY") << name;
    }
}

}  // namespace
}  // namespace kestrel
