#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desk_harness.hpp"

namespace kestrel {
namespace {

using testing::DeskTest;
using testing::KeyRow;

// Records 2 (W8XYZ) and 3 (K2ABC) over an index a test damages.
class DeskDamagedIndex : public DeskTest {
protected:
    DeskDamagedIndex() { WriteLogbook({{.call = "W8XYZ"}, {.call = "K2ABC"}}); }
};

// A walk that meets the damage tells the operator and asks for the rebuild when the logbook is
// left, instead of ending silently on the default record; the record shown stays where the walk
// started, and nothing is written.
TEST_F(DeskDamagedIndex, AWalkOverADamagedIndexTellsTheOperatorAndAsksForTheRebuild) {
    const std::vector<KeyRow> leftCircle = {
        {1, 0, 2, 0, ' '}, {2, 3, 0, 1, 'R'}, {3, 2, 0, 2, 'L'}};
    const std::vector<KeyRow> pastTheFile = {{1, 0, 2, 0, ' '}, {2, 0, 7, 1, 'R'}};
    const std::vector<KeyRow> leftPastTheFile = {{1, 0, 2, 0, ' '}, {2, 7, 0, 1, 'R'}};
    const std::vector<KeyRow> rightCircle = {
        {1, 0, 2, 0, ' '}, {2, 0, 3, 1, 'R'}, {3, 0, 2, 2, 'R'}};
    struct Case {
        const char* what;
        std::vector<KeyRow> keys;
        double from;
        std::string script;  // up to the notice
        double shown;
    } cases[] = {
        {"Down into a circle", leftCircle, 1, "{Down}", 1},
        {"Down past the file", pastTheFile, 2, "{Down}", 2},
        {"Up past the file", leftPastTheFile, 2, "{Up}", 2},
        {"find past the file", pastTheFile, 2, "FW9ZZZ{Enter}", 2},
        // A browse starts at the default record and comes back to it.
        {"browse round a circle of steps", rightCircle, 2,
         "B{Down}{Down}{Down}{Down}{Down}zzz{Enter}", 1},
    };
    for (const Case& c : cases) {
        WriteLogbook({{.call = "W8XYZ"}, {.call = "K2ABC"}});
        files.WriteKeyFile(c.keys);
        std::vector<std::string> before = Snapshot();
        RunShowing(c.from, c.script + "{Enter}{Esc}");
        EXPECT_EQ(RowAtEnd(1, 23).substr(0, 37), "The index of the logbook is damaged. ") << c.what;
        EXPECT_EQ(RowAtEnd(1, 24).substr(0, 49),
                  "The index is rebuilt when you leave the logbook. ")
            << c.what;
        EXPECT_EQ(RowAtEnd(1, 25).substr(0, 61),
                  "Until then a find or a step by call may miss contacts, press ")
            << c.what;
        EXPECT_EQ(RowAtEnd(0, 23).substr(0, 11), "  Q  QSL Me") << c.what << ": the bars again";
        EXPECT_EQ(HandedTo(), "kwrank5") << c.what;
        EXPECT_EQ(Handed().actionCode, 412) << c.what;
        EXPECT_EQ(Handed().savedRecord, c.shown) << c.what << ": the record shown";
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
}

}  // namespace
}  // namespace kestrel
