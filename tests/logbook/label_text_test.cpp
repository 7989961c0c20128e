/*
 * Checks the text of the two labels printed for a contact, the report label and the mailing label,
 * and how a label is fitted to the setup record. ReportLabelLines and MailingLabelLines turn a
 * contact record into lines of text; LayOutLabel then adds the left margin and the blank lines
 * that the height and top line settings call for. The tests share one contact and build a setup
 * record for each combination of settings.
 */
#include "logbook/label_text.hpp"

#include <gtest/gtest.h>

#include "shared/record_layout.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::RecordWith;

// Settings are passed as the text the record stores, right-aligned in two characters for height
// and top line and three for the margin, so blank settings can be tested too.
std::string SetupRecord(const char* height, const char* topLine, const char* margin) {
    using namespace setup_record;
    return RecordWith(kLength, {{kLabelHeight, height},
                                {kLabelWidth, " 33"},
                                {kLabelFirstLine, topLine},
                                {kLabelMargin, margin},
                                {kReportLabelLine, "73 de XQ0Z, Kestrel County"}});
}

const std::string kContact =
    RecordWith(contact_record::kLength, {{contact_record::kDate, "03-15-88"},
                                         {contact_record::kReportSent, "59 "},
                                         {contact_record::kReportReceived, "57 "},
                                         {contact_record::kMode, "SSB"},
                                         {contact_record::kTimeOn, "1430"},
                                         {contact_record::kStation, "W8XYZ"},
                                         {contact_record::kFrequency, "  14.250"},
                                         {contact_record::kName, "John Smith"},
                                         {contact_record::kAddress, "12 Elm Street"},
                                         {contact_record::kCityLine, "Dayton, OH 45402"},
                                         {contact_record::kCountry, "USA"}});

TEST(LabelText, DateTextNamesTheMonthOrKeepsTheStoredText) {
    // The stored order is month, day, year: 03-15-88 becomes 15 MAR 88. A month outside 01 to 12
    // leaves the text as it is, so 13-01-88 is not taken for a day first, and an empty date gives
    // eight blanks.
    struct Case {
        const char* date;
        const char* text;
    } cases[] = {
        {"03-15-88", "15 MAR 88"}, {"12-01-89", "01 DEC 89"}, {"01-31-00", "31 JAN 00"},
        {"UNKNOWN ", "UNKNOWN "},  {"13-01-88", "13-01-88"},  {"00-01-88", "00-01-88"},
        {"", "        "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelDateText(c.date), c.text) << c.date;
}

// Every field in its full width as the record holds it, padding and leading blanks kept.
TEST(LabelText, ReportLabelConfirmsTheContactWithItsFieldsAsTheyStand) {
    EXPECT_EQ(ReportLabelLines(kContact, SetupRecord(" 8", " 1", "  5")),
              (std::vector<std::string>{"ARS W8XYZ          confirming", "our SSB QSO of 15 MAR 88",
                                        "At 14:30 UTC  ---  Freq   14.250",
                                        "Report Sent 59   Received 57 ",
                                        "73 de XQ0Z, Kestrel County    "}));
    // The shared contact is constant, so the date is changed in a copy.
    std::string unknown = kContact;
    PutField(unknown, contact_record::kDate, "UNKNOWN ");
    EXPECT_EQ(ReportLabelLines(unknown, "")[1], "our SSB QSO of UNKNOWN ");
    // An empty setup record still yields the fifth line, as 30 blanks, the full width of that
    // field.
    EXPECT_EQ(ReportLabelLines(unknown, "")[4], std::string(30, ' '));
}

TEST(LabelText, MailingLabelOfHeight8IsFiveTextLinesAndThreeBlankOnesInTheMargin) {
    auto lines = LayOutLabel(MailingLabelLines(kContact), SetupRecord(" 8", " 1", "  5"));
    // Margin 5 means that the text starts in column 5, after four blanks. Filler lines are a
    // single blank and take no margin.
    EXPECT_EQ(lines, (std::vector<std::string>{"    W8XYZ", "    John Smith", "    12 Elm Street",
                                               "    Dayton, OH 45402", "    USA", " ", " ", " "}));
}

TEST(LabelText, TopLineSettingPutsBlankLinesAboveWithinTheHeight) {
    struct Case {
        const char* height;
        const char* topLine;
        const char* margin;
        std::size_t blanksAbove, total;
    } cases[] = {
        {" 8", " 1", "  1", 0, 8}, {" 8", " 2", "  1", 1, 8}, {" 8", " 4", "  1", 3, 8},
        {" 8", " 9", "  1", 3, 8},  // beyond the height: the text still fits
        {" 3", " 2", "  1", 0, 5},  // a label shorter than its text loses none of it
        {"  ", "  ", "   ", 0, 5},  // blank settings
    };
    for (const Case& c : cases) {
        auto lines =
            LayOutLabel(MailingLabelLines(kContact), SetupRecord(c.height, c.topLine, c.margin));
        // Stops the test on a wrong size, so that the indexing below stays inside the vector.
        ASSERT_EQ(lines.size(), c.total) << c.height << c.topLine;
        for (std::size_t i = 0; i < c.blanksAbove; ++i)
            EXPECT_EQ(lines[i], " ");
        EXPECT_EQ(lines[c.blanksAbove], "W8XYZ");
    }
}

// The widest margin with the widest field: the line is cut at the printer's 80 columns rather
// than wrapped into a line of its own, so the label keeps its height.
TEST(LabelText, AWideMarginCutsTheLineAtTheWidthAndKeepsTheHeight) {
    struct Case {
        const char* margin;
        // Margin 75 puts 74 blanks in front and leaves six columns, enough for John S. Margin 999
        // is held to 80, which leaves one column and keeps the J.
        std::string second;  // the name line
    } cases[] = {
        {"  5", "    John Smith"},
        {" 60", std::string(59, ' ') + "John Smith"},
        {" 75", std::string(74, ' ') + "John S"},
        {" 80", std::string(79, ' ') + "J"},
        {"999", std::string(79, ' ') + "J"},
    };
    for (const Case& c : cases) {
        auto lines = LayOutLabel(MailingLabelLines(kContact), SetupRecord(" 8", " 1", c.margin));
        ASSERT_EQ(lines.size(), 8u) << c.margin;
        EXPECT_EQ(lines[1], c.second) << c.margin;
        // The other fields differ in length from the name, so the limit is checked on the whole
        // label.
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 80u) << c.margin;
    }
}

}  // namespace
}  // namespace kestrel
