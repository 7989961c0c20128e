/*
 * Draws help screens straight onto a harness screen after setting the start values, with no
 * program run and no key typed, and checks the room they take and the colours of their key names.
 */
#include "startup/help_screens.hpp"

#include <gtest/gtest.h>

#include "engine/start_values.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

TEST(HelpScreens, EachFitsAboveThePromptLinesWithoutWrapping) {
    testing::SuiteHarness harness;
    Context ctx(harness.Start());
    SetStartValues(ctx.st);
    for (int screen = 1; screen <= kHelpScreenCount; ++screen) {
        ShowHelpScreen(ctx, screen);
        for (int row = 1; row <= 25; ++row) {
            // A line too long for its row would run through column 80 into the next row, so a
            // blank there rules out wrapping.
            EXPECT_EQ(harness.Text(row, 80, 1), " ") << "screen " << screen << " row " << row;
        }
        for (int row = 22; row <= 25; ++row) {
            EXPECT_EQ(harness.Row(row), std::string(80, ' ')) << "screen " << screen;
        }
        // An empty screen would pass both checks above; this one demands some text.
        EXPECT_TRUE(harness.Row(3).find_first_not_of(' ') != std::string::npos);
    }
}

TEST(HelpScreens, KeyNamesStandInTheHighlightColours) {
    testing::SuiteHarness harness;
    Context ctx(harness.Start());
    SetStartValues(ctx.st);
    ShowHelpScreen(ctx, 1);
    EXPECT_EQ(harness.Text(3, 1, 6), " A   a");
    // The three cells of the key name are 0 on 7; from column 4 the text is back to 7 on 0.
    EXPECT_TRUE(harness.InColours(3, 1, 3, 0, 7));
    EXPECT_TRUE(harness.InColours(3, 4, 10, 7, 0));
    ShowHelpScreen(ctx, 4);
    EXPECT_NE(harness.suite->Screen().RowText(9).find(" ENTERING YOUR CALL "), std::string::npos);
}

}  // namespace
}  // namespace kestrel
