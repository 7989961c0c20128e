#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desk_harness.hpp"
#include "platform/exit_status.hpp"
#include "platform/text_items.hpp"

namespace kestrel {
namespace {

using testing::DeskTest;

const std::string kStationWorked = " 27  14  12  0  0  1  1  1  4  2  14 \"Station Worked\"";

// kwdesk with its contact layout read from drive B, where a test puts the layout it wants.
class DeskLayout : public DeskTest {
protected:
    DeskLayout() : programs(harness.MapDrive('B')) {
        block.programPath = "B:";
        WriteLogbook({{.call = "W8XYZ"}});
    }

    // The shipped contact layout with line `line` (from 1) replaced by text.
    static std::string ShippedWith(int line, const std::string& text) {
        std::string shipped =
            *ReadTextFile(testing::SuiteHarness::LayoutDirectory() / "HAMFILE.B01");
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < shipped.size();) {
            std::size_t end = shipped.find('\n', at);
            lines.push_back(shipped.substr(at, end - at + 1));
            at = end + 1;
        }
        lines.at(static_cast<std::size_t>(line - 1)) = text + "\r\n";
        std::string layout;
        for (const std::string& l : lines)
            layout += l;
        return layout;
    }

    void UseLayout(const std::string& text) {
        testing::LogbookFixture(programs).Write("HAMFILE.B01", text);
    }

    // Lines 23 to 25 as they stood at the last key wait, their trailing blanks dropped, joined.
    std::string Message() const {
        std::string text;
        for (int row = 23; row <= 25; ++row) {
            std::string line = RowAtEnd(0, row);
            line.erase(line.find_last_not_of(' ') + 1);
            if (!line.empty()) text += (text.empty() ? "" : " ") + line;
        }
        return text;
    }

    std::filesystem::path programs;
};

// Every layout that cannot serve the logbook stops it at start with the file named, before a
// file of the logbook is touched. One key answers the message; the run then ends, so no key is
// awaited in a loop (a loop would run the script dry) and A never reaches an add.
TEST_F(DeskLayout, ALayoutThatCannotServeTheLogbookEndsTheRunAtStart) {
    const std::string placed =
        "field 1 (Station Worked) must be a field of record positions 27 to 40 that fits on the "
        "screen.";
    const std::string noField = "it holds no field: it is missing, empty or not a layout file.";
    struct Case {
        const char* what;
        std::optional<std::string> layout;  // none: no layout file
        std::string misfit;
    } cases[] = {
        {"missing", std::nullopt, noField},
        {"empty", "", noField},
        {"garbage", "\x01\x02 garbage, \"unclosed\r\n", noField},
        {"call not editable",
         ShippedWith(1, " 27  14  12  0  0  1  1  0  4  2  14 \"Station Worked\""),
         "field 1 (Station Worked) must be editable."},
        {"call off the record",
         ShippedWith(1, " 250  14  12  0  0  1  1  1  4  2  14 \"Station Worked\""), placed},
        {"call off the screen",
         ShippedWith(1, " 27  14  12  0  0  1  1  1  30  2  14 \"Station Worked\""), placed},
        {"call elsewhere", ShippedWith(1, " 132  30  4  0  0  1  1  1  4  2  14 \"Name\""), placed},
        {"QSL Sent elsewhere", ShippedWith(17, " 253  1  12  0  0  1  1  1  15  2  14 \"QSL\""),
         "field 17 (QSL Sent) must be a field of record positions 254 to 254 that fits on the "
         "screen."},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(programs / "HAMFILE.B01");
        if (c.layout) UseLayout(*c.layout);
        std::vector<std::string> before = Snapshot();
        EXPECT_EQ(Run("A"), exit_status::kBadLayout) << c.what;
        EXPECT_EQ(Message(), "kwdesk cannot use the screen layout " +
                                 (programs / "HAMFILE.B01").string() + ": " + c.misfit +
                                 "  Press a key.")
            << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
        EXPECT_EQ(harness.suite->Started().back(), "kwdesk") << c.what << ": no hand-over";
    }
}

// The check asks for what the logbook relies on, no more: a layout of Station Worked alone
// serves, and a contact is added with it.
TEST_F(DeskLayout, ALayoutOfStationWorkedAloneServes) {
    UseLayout(kStationWorked + "\r\n");
    EXPECT_EQ(Run("AW8ABC{Enter}Y{Esc}{Esc}"), 0);
    EXPECT_EQ(FieldText(files.Record("HCONTACT.DAT", contact_record::kLength, 3),
                        contact_record::kStation),
              "W8ABC         ");
    EXPECT_EQ(HandedTo(), "kwhub");
}

}  // namespace
}  // namespace kestrel
