// The logbook print of a logbook whose folder this run may not write: the sort's work files go
// to a private work folder that is gone again afterwards, every contact is printed on a printer
// file elsewhere, and the logbook folder keeps every byte; the default printer file, in that
// folder, is not tried and the operator is told to name another.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/printer.hpp"
#include "platform/text_items.hpp"
#include "rank_harness.hpp"
#include "support/write_refusal.hpp"

namespace kestrel {
namespace {

using testing::TempDir;
using testing::WriteRefused;
namespace fs = std::filesystem;

// The variable set to value for the life of the object (unset for an empty value).
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        if (value.empty()) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value.c_str(), 1);
        }
    }
    ~EnvironmentVariable() { ::unsetenv(name_); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name_;
};

class ReadOnlyPrint : public testing::RankTest {
protected:
    ReadOnlyPrint() : RankTest({"kwhub", "kwdesk", "kwstart"}) {}

    // Prints the logbook from the menu's date-order selection with the logbook folder refused.
    void PrintAll(const std::string& printerFile, const std::string& keys) {
        EnvironmentVariable printerChosen("KESTREL_PRINTER", printerFile);
        EnvironmentVariable workPlace("TMPDIR", work.Path().string());
        harness.UsePrinter(PrinterFromEnvironment(harness.folder.Path()));
        WriteRefused refused(harness.folder.Path(), EROFS);
        Run("kwrank9", keys);
    }

    bool WorkFolderEmpty() const { return fs::is_empty(work.Path()); }

    TempDir spool;
    TempDir work;
};

TEST_F(ReadOnlyPrint, EveryContactIsPrintedAndTheLogbookFolderKeepsEveryByte) {
    const char* calls[] = {"W1AAA", "K2BBB", "N3CCC"};
    WriteLogbook({{.call = calls[0], .date = "01-01-88"},
                  {.call = calls[1], .date = "12-31-87"},
                  {.call = calls[2], .date = "06-01-89"}});
    const auto before = Snapshot();
    const fs::path printed = spool.Path() / "print.txt";
    PrintAll(printed.string(), "yYN");
    EXPECT_EQ(HandedTo(), "kwhub");
    const std::string text = ReadTextFile(printed).value_or("");
    std::size_t at = 0;
    for (const char* call : {calls[1], calls[0], calls[2]}) {
        at = text.find(call, at);
        EXPECT_NE(at, std::string::npos) << call << " printed, in date order";
    }
    EXPECT_EQ(Snapshot(), before) << "no file of the logbook folder made or changed";
    EXPECT_TRUE(WorkFolderEmpty()) << "the private work folder is removed";
}

TEST_F(ReadOnlyPrint, TheDefaultPrinterFileInTheFolderTellsToNameAnother) {
    WriteLogbook({{.call = "W1AAA"}});
    const auto before = Snapshot();
    PrintAll("", "yYN{Enter}{Esc}");
    std::string told;
    for (const std::string& screen : WaitScreens())
        told += RowOf(screen, 25) + "\n";
    EXPECT_NE(told.find("Printer file is read-only: name another in KESTREL_PRINTER"),
              std::string::npos)
        << told;
    EXPECT_EQ(HandedTo(), "kwdesk") << "Esc at the printer check";
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(WorkFolderEmpty());
}

}  // namespace
}  // namespace kestrel
