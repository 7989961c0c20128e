/*
 * Checks the exact characters a ToolReport writes, with a bar for a terminal and only the lines
 * for a file. The first test moves the clock by hand, so no real time decides what is drawn.
 */
#include "adif/tool_report.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kestrel {
namespace {

using namespace std::chrono_literals;

TEST(ToolReport, DrawsTheBarOnATerminalAtMostEveryIntervalAndClearsItForALine) {
    std::ostringstream err;
    std::chrono::steady_clock::time_point now{};
    {
        ToolReport report(err, true, [&now] { return now; });
        report.Progress("in.adi", 0, 200);
        now += 50ms;
        report.Progress("in.adi", 100, 200);  // too soon: not drawn
        now += 60ms;
        // By now 110 ms have passed since the bar was last drawn, so 100 of 200 appears as 50%,
        // with 15 of the 30 marks filled.
        report.Progress("in.adi", 100, 200);
        report.Line("in.adi:3: refused: no CALL");
    }
    const std::string blank(79, ' ');
    // The name is padded to 35 columns; 30 marks and 8 for the brackets and percentage make 79,
    // just what the blanks wipe out.
    const std::string name = "in.adi" + std::string(79 - 30 - 8 - 6, ' ');
    EXPECT_EQ(err.str(), "\r" + name + " [" + std::string(30, '.') + "]   0%" + "\r" + name + " [" +
                             std::string(15, '#') + std::string(15, '.') + "]  50%" + "\r" + blank +
                             "\r" + "in.adi:3: refused: no CALL\n");
}

TEST(ToolReport, DrawsNoBarWhereErrorsGoToAFile) {
    std::ostringstream err;
    {
        ToolReport report(err, false);
        report.Progress("in.adi", 10, 20);
        report.Line("done");
    }
    EXPECT_EQ(err.str(), "done\n");
}

}  // namespace
}  // namespace kestrel
