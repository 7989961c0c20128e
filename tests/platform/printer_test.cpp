#include "platform/printer.hpp"

#include <gtest/gtest.h>

#include "platform/text_items.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

using testing::TempDir;

TEST(Printer, FilePrinterAppendsLinesWithCarriageReturnAndLineFeed) {
    TempDir folder;
    FilePrinter printer(folder.Path() / "PRINTER.TXT");
    EXPECT_EQ(printer.PrintLine("    W8XYZ"), PrinterStatus::Ok);
    EXPECT_EQ(printer.PrintLine(""), PrinterStatus::Ok);
    printer.SetWidth(4);
    EXPECT_EQ(printer.PrintLine("abcdefghij"), PrinterStatus::Ok);
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
    EXPECT_EQ(ReadTextFile(folder.Path() / "PRINTER.TXT"),
              "    W8XYZ\r\n\r\nabcd\r\nefgh\r\nij\r\n");
}

// 80 columns until a program sets more; never more than the 132 a line printer holds.
TEST(Printer, ALineLongerThanTheWidthWrapsAtIt) {
    struct Case {
        int width;
        std::size_t wrapsAt;
    } cases[] = {{0, 80}, {-5, 80}, {80, 80}, {132, 132}, {200, 132}, {40, 40}};
    const std::string line(300, 'x');
    for (const Case& c : cases) {
        FakePrinter printer;
        if (c.width != 0) printer.SetWidth(c.width);
        ASSERT_EQ(printer.PrintLine(line), PrinterStatus::Ok);
        std::size_t whole = 300 / c.wrapsAt;
        ASSERT_EQ(printer.lines.size(), whole + 1) << c.width;
        for (std::size_t i = 0; i < whole; ++i)
            EXPECT_EQ(printer.lines[i].size(), c.wrapsAt) << c.width;
        EXPECT_EQ(printer.lines.back().size(), 300 % c.wrapsAt) << c.width;
    }
}

TEST(Printer, FilePrinterInAMissingFolderIsADeviceFault) {
    FilePrinter printer("/nonexistent-folder/PRINTER.TXT");
    EXPECT_EQ(printer.PrintLine("x"), PrinterStatus::DeviceFault);
}

TEST(Printer, CommandPrinterFeedsTheCommandAndReportsItsFailure) {
    TempDir folder;
    std::string out = (folder.Path() / "out.txt").string();
    CommandPrinter good("cat >> '" + out + "'");
    EXPECT_EQ(good.PrintLine("line one"), PrinterStatus::Ok);
    EXPECT_EQ(good.EndJob(), PrinterStatus::Ok);
    EXPECT_EQ(ReadTextFile(out), "line one\r\n");

    CommandPrinter failing("cat > /dev/null; exit 3");
    EXPECT_EQ(failing.PrintLine("x"), PrinterStatus::Ok);
    EXPECT_EQ(failing.EndJob(), PrinterStatus::DeviceFault);
}

TEST(Printer, FakePrinterFailsWhereItIsTold) {
    FakePrinter printer;
    printer.FailAfter(1, PrinterStatus::OutOfPaper);
    EXPECT_EQ(printer.PrintLine("a"), PrinterStatus::Ok);
    EXPECT_EQ(printer.PrintLine("b"), PrinterStatus::OutOfPaper);
    EXPECT_EQ(printer.PrintLine("b"), PrinterStatus::OutOfPaper);
    printer.Repair();
    EXPECT_EQ(printer.PrintLine("b"), PrinterStatus::Ok);
    EXPECT_EQ(printer.lines, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace kestrel
