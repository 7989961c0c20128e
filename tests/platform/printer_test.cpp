#include "platform/printer.hpp"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(Printer, AJobGoesToTheFileWholeAtItsEnd) {
    TempDir folder;
    const auto path = folder.Path() / "PRINTER.TXT";
    FilePrinter printer(path);
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok) << "an empty job prints nothing";
    EXPECT_FALSE(std::filesystem::exists(path));
    printer.PrintLine("one");
    printer.PrintLine("two");
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing goes out before the job ends";
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
    printer.PrintLine("three");
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
    EXPECT_EQ(ReadTextFile(path), "one\r\ntwo\r\nthree\r\n");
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

// A job that fails is kept: once the printer is right again the next EndJob delivers it once;
// a line printed instead begins a new job without it.
TEST(Printer, AFailedJobIsDeliveredOnceWhenRetriedAndDroppedByANewJob) {
    TempDir folder;
    const auto spool = folder.Path() / "spool";
    const auto path = spool / "PRINTER.TXT";
    FilePrinter printer(path);
    printer.PrintLine("page 1");
    printer.PrintLine("page 2");
    EXPECT_EQ(printer.EndJob(), PrinterStatus::DeviceFault) << "the folder is missing";
    EXPECT_EQ(printer.EndJob(), PrinterStatus::DeviceFault);
    std::filesystem::create_directory(spool);
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
    EXPECT_EQ(ReadTextFile(path), "page 1\r\npage 2\r\n");

    std::filesystem::remove_all(spool);
    printer.PrintLine("abandoned");
    EXPECT_EQ(printer.EndJob(), PrinterStatus::DeviceFault);
    std::filesystem::create_directory(spool);
    printer.PrintLine("label");
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
    EXPECT_EQ(ReadTextFile(path), "label\r\n");
}

TEST(Printer, AFullDiskIsOutOfPaper) {
    FilePrinter printer("/dev/full");
    printer.PrintLine("x");
    EXPECT_EQ(printer.EndJob(), PrinterStatus::OutOfPaper);
}

TEST(Printer, CommandPrinterRunsTheCommandOncePerJobAndReportsItsFailure) {
    TempDir folder;
    std::string out = (folder.Path() / "out.txt").string();
    std::string runs = (folder.Path() / "runs.txt").string();
    CommandPrinter good("echo run >> '" + runs + "'; cat >> '" + out + "'");
    EXPECT_EQ(good.EndJob(), PrinterStatus::Ok) << "an empty job runs nothing";
    EXPECT_EQ(good.PrintLine("line one"), PrinterStatus::Ok);
    EXPECT_EQ(good.PrintLine("line two"), PrinterStatus::Ok);
    EXPECT_EQ(good.EndJob(), PrinterStatus::Ok);
    EXPECT_EQ(ReadTextFile(out), "line one\r\nline two\r\n");
    EXPECT_EQ(ReadTextFile(runs), "run\n");

    CommandPrinter failing("cat > /dev/null; exit 3");
    EXPECT_EQ(failing.PrintLine("x"), PrinterStatus::Ok);
    EXPECT_EQ(failing.EndJob(), PrinterStatus::DeviceFault);
    CommandPrinter deaf("exit 0");
    EXPECT_EQ(deaf.PrintLine(std::string(1 << 20, 'x')), PrinterStatus::Ok);
    EXPECT_EQ(deaf.EndJob(), PrinterStatus::DeviceFault) << "a command that stops reading";
}

TEST(Printer, FakePrinterFailsWhereItIsTold) {
    FakePrinter printer;
    printer.FailAfter(1, PrinterStatus::OutOfPaper);
    EXPECT_EQ(printer.PrintLine("a"), PrinterStatus::Ok);
    EXPECT_EQ(printer.PrintLine("b"), PrinterStatus::OutOfPaper);
    EXPECT_EQ(printer.PrintLine("b"), PrinterStatus::OutOfPaper);
    EXPECT_EQ(printer.EndJob(), PrinterStatus::OutOfPaper);
    printer.Repair();
    EXPECT_EQ(printer.PrintLine("b"), PrinterStatus::Ok);
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
    EXPECT_EQ(printer.lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(printer.bytes, "a\r\nb\r\n");
    EXPECT_EQ(printer.jobs, 1);
}

}  // namespace
}  // namespace kestrel
