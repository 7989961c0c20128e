#include "platform/printer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/locale_charset.hpp"
#include "platform/text_items.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

using testing::TempDir;

// The locale variables and KESTREL_PRINTER set as a test gives them (unset where it gives none)
// and put back as they were afterwards.
class Environment {
public:
    explicit Environment(const std::map<std::string, std::string>& values) {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG", "KESTREL_PRINTER"}) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            auto given = values.find(name);
            if (given != values.end()) {
                ::setenv(name, given->second.c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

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

// The lines of a job bigger than the bytes held in memory: of every length around the limit,
// one wrapped over several printed lines.
std::vector<std::string> BigJobLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i)
        lines.push_back(std::string(i % 97, static_cast<char>('a' + i % 26)));
    lines.push_back(std::string(300, 'w'));
    return lines;
}

std::string PrintedForm(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        for (std::size_t at = 0; at == 0 || at < line.size(); at += kPrinterColumns)
            bytes += line.substr(at, kPrinterColumns) + "\r\n";
    }
    return bytes;
}

// A job past the limit goes on in an unnamed file of the folder: it reaches the file or the
// command whole and byte-exact, once, also when it first failed and is retried; the folder
// keeps nothing of it.
TEST(Printer, AJobBiggerThanMemoryHoldsIsDeliveredWholeOnce) {
    TempDir folder;
    const auto spill = folder.Path() / "spill";
    std::filesystem::create_directory(spill);
    const auto out = folder.Path() / "spool" / "PRINTER.TXT";
    struct Case {
        const char* name;
        std::function<std::unique_ptr<JobPrinter>()> make;
    };
    const Case cases[] = {
        {"file", [&] { return std::make_unique<FilePrinter>(out); }},
        {"command",
         [&] { return std::make_unique<CommandPrinter>("cat >> '" + out.string() + "'"); }},
    };
    const std::vector<std::string> lines = BigJobLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(out.parent_path());
        auto printer = c.make();
        printer->SetSpill({1000, [&] { return ::open(spill.c_str(), O_TMPFILE | O_RDWR, 0600); }});
        for (const std::string& line : lines)
            ASSERT_EQ(printer->PrintLine(line), PrinterStatus::Ok);
        if (c.name == std::string("file")) {
            EXPECT_EQ(printer->EndJob(), PrinterStatus::DeviceFault) << "the folder is missing";
        }
        std::filesystem::create_directory(out.parent_path());
        EXPECT_EQ(printer->EndJob(), PrinterStatus::Ok);
        EXPECT_EQ(printer->EndJob(), PrinterStatus::Ok);
        EXPECT_EQ(ReadTextFile(out), PrintedForm(lines));
        EXPECT_TRUE(std::filesystem::is_empty(spill));

        printer->PrintLine("label");
        EXPECT_EQ(printer->EndJob(), PrinterStatus::Ok);
        EXPECT_EQ(ReadTextFile(out), PrintedForm(lines) + "label\r\n") << "nothing held over";
    }
}

// A line that cannot go into the unnamed file fails as a print does, a full disk out of
// paper; the job keeps every line before it, and the line printed again once the disk has room
// is there once.
TEST(Printer, ALineTheJobCannotHoldFailsAndIsNotInTheJob) {
    TempDir folder;
    const auto out = folder.Path() / "PRINTER.TXT";
    struct Case {
        const char* name;
        std::function<int()> open;
        PrinterStatus status;
    };
    const Case cases[] = {
        {"full disk", [] { return ::open("/dev/full", O_RDWR); }, PrinterStatus::OutOfPaper},
        {"no file", [] { return -1; }, PrinterStatus::DeviceFault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(out);
        FilePrinter printer(out);
        printer.SetSpill({100, c.open});
        EXPECT_EQ(printer.PrintLine(std::string(60, 'a')), PrinterStatus::Ok);
        EXPECT_EQ(printer.PrintLine(std::string(60, 'b')), c.status);
        EXPECT_EQ(printer.PrintLine(std::string(60, 'b')), c.status);
        printer.SetSpill(
            {100, [&] { return ::open(folder.Path().c_str(), O_TMPFILE | O_RDWR, 0600); }});
        EXPECT_EQ(printer.PrintLine(std::string(60, 'b')), PrinterStatus::Ok);
        EXPECT_EQ(printer.PrintLine("c"), PrinterStatus::Ok);
        EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
        EXPECT_EQ(ReadTextFile(out),
                  PrintedForm({std::string(60, 'a'), std::string(60, 'b'), "c"}));
    }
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

// LC_ALL rules, then LC_CTYPE, then LANG; a locale the system lacks is judged by its name.
TEST(Printer, TheEnvironmentsLocaleSaysWhetherItIsUtf8) {
    struct Case {
        std::map<std::string, std::string> values;
        bool utf8;
    } cases[] = {
        {{}, false},
        {{{"LC_ALL", "C.UTF-8"}}, true},
        {{{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}}, false},
        {{{"LC_ALL", ""}, {"LC_CTYPE", "C.UTF-8"}, {"LANG", "C"}}, true},
        {{{"LC_CTYPE", "POSIX"}, {"LANG", "C.UTF-8"}}, false},
        {{{"LANG", "C.utf8"}}, true},
        {{{"LANG", "xx_YY.UTF-8"}}, true},
        {{{"LC_ALL", "xx_YY.utf8"}}, true},
        {{{"LANG", "xx_YY.ISO-8859-1"}}, false},
    };
    for (const Case& c : cases) {
        Environment environment(c.values);
        EXPECT_EQ(EnvironmentIsUtf8(), c.utf8) << ::testing::PrintToString(c.values);
    }
}

// The texts are in the PC character set: a file or a command read in a UTF-8 locale gets each
// byte above 127 as its UTF-8 form, line ends and ASCII as they stand; elsewhere the bytes.
TEST(Printer, ThePrinterOfTheEnvironmentPrintsUtf8InAUtf8Locale) {
    const std::string line = "M\x81ller \xC4\xCD\xBB 5\xF8";
    const std::string utf8 = "M\u00FCller \u2500\u2550\u2557 5\u00B0\r\n";
    TempDir folder;
    const std::string file = (folder.Path() / "out.txt").string();
    struct Case {
        const char* locale;
        std::string printer;
        std::string printed;
    } cases[] = {
        {"C.UTF-8", file, utf8},
        {"C.UTF-8", "|cat > '" + file + "'", utf8},
        {"C", file, line + "\r\n"},
        {"C", "|cat > '" + file + "'", line + "\r\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        Environment environment({{"LC_ALL", c.locale}, {"KESTREL_PRINTER", c.printer}});
        std::unique_ptr<Printer> printer = PrinterFromEnvironment(folder.Path());
        ASSERT_EQ(printer->PrintLine(line), PrinterStatus::Ok);
        ASSERT_EQ(printer->EndJob(), PrinterStatus::Ok);
        EXPECT_EQ(ReadTextFile(file), c.printed) << c.locale << " " << c.printer;
    }
}

// A line wraps at the width in characters, however many bytes UTF-8 gives them.
TEST(Printer, AUtf8PrinterWrapsAtTheWidthInCharacters) {
    TempDir folder;
    FilePrinter printer(folder.Path() / "PRINTER.TXT", PrintCharset::Utf8);
    printer.SetWidth(4);
    printer.PrintLine(
        "\xDB\xDB\xDB\xDB\xDB"
        "ab");
    printer.PrintLine("\x9A\x9A\x9A\x9A");
    EXPECT_EQ(printer.EndJob(), PrinterStatus::Ok);
    EXPECT_EQ(ReadTextFile(folder.Path() / "PRINTER.TXT"),
              "\u2588\u2588\u2588\u2588\r\n\u2588ab\r\n\u00DC\u00DC\u00DC\u00DC\r\n");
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
