#include <gtest/gtest.h>

#include "desk_harness.hpp"

namespace kestrel {
namespace {

using testing::DeskTest;

// Records 2 to 7; in key order 5 (W1AW), 3 (K2ABC), 2 (W8XYZ), 6 (N0XX), 4 (G3ABC); 7 deleted.
class DeskFindBrowse : public DeskTest {
protected:
    DeskFindBrowse() {
        WriteLogbook({
            {.call = "W8XYZ", .city = "NEW YORK", .state = "NY"},
            {.call = "K2ABC", .city = "Newark", .state = "NJ"},
            {.call = "G3ABC", .city = "Port Newton", .state = "  "},
            {.call = "W1AW", .city = "Boston", .state = "CT"},
            {.call = "N0XX", .city = "Denver", .state = "CO"},
            {.call = ""},
        });
    }

    // The record shown when the operator left, starting from record `from`.
    double ShownAfter(double from, const std::string& keys) {
        RunShowing(from, keys + "{Esc}");
        return Handed().savedRecord;
    }
};

TEST_F(DeskFindBrowse, CommandsChooseTheRecordShown) {
    struct Case {
        double from;
        const char* keys;
        double shown;
    } cases[] = {
        {7, "N", 7},          {1, "P", 1},         {3, "NN", 5},        {5, "PP", 3},
        {5, "{Down}", 3},     {4, "{Down}", 1},    {1, "{Down}", 5},    {5, "{Up}", 1},
        {2, "{Up}{Up}", 5},   {3, "G{Enter}", 1},  {3, "G6{Enter}", 7}, {3, "G99999", 7},
        {3, "G-1{Enter}", 3}, {3, "g4{Enter}", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownAfter(c.from, c.keys), c.shown) << c.keys;
}

TEST_F(DeskFindBrowse, FindShowsTheStationOrTheFirstMatchOfDistrictAndSuffix) {
    struct Case {
        const char* keys;
        double shown;
    } cases[] = {
        {"FW8XYZ{Enter}", 2},  // a full call
        {"sG3ABC{Enter}", 4},
        {"F8XYZ{Enter}", 2},  // district and suffix, typed without prefix
        {"F2AB{Enter}", 3},
        {"F{Enter}", 7},  // a blank call changes nothing
        {"F{Esc}", 7},
        {"FW2ZZZ{Enter}", 2},  // not in the log: the next contact in key order
        {"FZ9ZZZ{Enter}", 4},  // beyond the last: the last
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownAfter(7, c.keys), c.shown) << c.keys;
}

TEST_F(DeskFindBrowse, BrowseStepsThroughTheMatchesWithNAndP) {
    const std::string select = "B{Down}{Down}{Down}{Down}{Down}new{Enter}";
    struct Case {
        const char* keys;
        double shown;
    } cases[] = {
        {"", 3}, {"N", 2}, {"NN", 4}, {"NNN{Enter}", 4}, {"NNP", 2}, {"P{Enter}", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownAfter(6, select + c.keys), c.shown) << c.keys;
    EXPECT_EQ(RowAtEnd(1, 25).substr(0, 38), std::string(25, ' ') + "FIRST in file");
    EXPECT_EQ(RowAtEnd(0, 23).substr(0, 47), "  Q  QSL Menu   H  Help    B  Browse Menu   P  ");
    EXPECT_EQ(Handed().browseValue, "NEW");
}

TEST_F(DeskFindBrowse, BrowseIsStillOnAfterAVisitToTheTotalsAndBack) {
    Run("B{Down}{Down}{Down}{Down}{Down}new{Enter}QT");
    EXPECT_EQ(HandedTo(), "kwtally");
    EXPECT_EQ(Handed().actionCode, 513);
    block = Handed();
    Run("N{Esc}");
    EXPECT_EQ(RowAtWait(0, 1).substr(46, 5), "    2") << "the record shown on leaving";
    EXPECT_NE(RowAtWait(0, 23).find("Browse Next"), std::string::npos);
    EXPECT_EQ(Handed().savedRecord, 2) << "N stepped to the next match, NEW YORK";
}

// A logbook that holds only its default record: whatever looks for a contact stays on the
// default record, nothing but its date is written, and leaving goes on to the rebuild a new
// logbook asks for.
TEST_F(DeskTest, ALogbookOfOnlyItsDefaultRecordStaysOnItForEveryCommandThatLooks) {
    const std::string browse = "B{Down}{Down}{Down}{Down}{Down}new{Enter}";
    const std::string cases[] = {
        "FW8XYZ{Enter}{Esc}",
        "F8XYZ{Enter}{Esc}",
        "{Down}{Esc}",
        "{Up}{Esc}",
        "N{Esc}",
        "P{Esc}",
        "G2{Enter}{Esc}",
        "G{Enter}{Esc}",
        browse + "{Esc}{Esc}",
        browse + "NP{Esc}{Esc}",
    };
    WriteLogbook({});
    Run("{Esc}");
    const std::vector<std::string> left = Snapshot();
    for (const std::string& keys : cases) {
        SCOPED_TRACE(keys);
        WriteLogbook({});
        block = testing::SharedStateWithStartValues();
        Run(keys);
        EXPECT_EQ(HandedTo(), "kwrank5");
        EXPECT_EQ(Handed().savedRecord, 1);
        EXPECT_EQ(RowAtEnd(0, 1).substr(35, 7), "DEFAULT");
        EXPECT_EQ(Snapshot(), left);
    }
}

}  // namespace
}  // namespace kestrel
