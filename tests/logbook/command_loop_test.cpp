#include "logbook/command_loop.hpp"

#include <gtest/gtest.h>

#include "logbook/entry_form.hpp"
#include "platform/scripted_terminal.hpp"
#include "shared/screen_layout.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::Contact;

class CommandLoop : public testing::RoutineTest {
protected:
    CommandLoop() {
        files.WriteContacts({{.call = "W8XYZ"}, {.call = "K2ABC"}});
        files.WriteBalancedIndex();
        files.WriteDeletedList(3, {});
        ctx.st.fileSelector = kContactFile;
        ctx.st.setupCopy = testing::OwnerRecord();
    }

    // The place the error trap would name when something fails at the key wait the keys lead
    // to: kwdesk's command loop, from record 2, runs until the script runs dry there.
    int PlaceAtLastWait(const std::string& keys) {
        logbook = Logbook{};
        logbook.recordToShow = 2;
        ctx.form = FormState{};
        LoadLayout(ctx);
        UseContactForm(ctx, logbook);
        harness.keys.Press(keys);
        EXPECT_THROW(RunCommandLoop(ctx, logbook), ScriptedTerminal::ScriptRanDry) << keys;
        return logbook.errorPlace;
    }

    Logbook logbook;
};

// Every command names its own place while it runs; the command loop's place stands while the
// next command is awaited.
TEST_F(CommandLoop, TheErrorTrapNamesThePlaceOfTheCommandAtWork) {
    struct Case {
        const char* keys;
        int place;
    } cases[] = {
        {"", 200},        {"DN", 200},        {"A", 300},  {"AW8XYZ{Enter}", 300},
        {"C", 310},       {"e", 310},         {"D", 320},  {"F", 500},
        {"S", 500},       {"G", 510},         {"B", 520},  {"Q", 600},
        {"{Down}Q", 600}, {"{Up}{Up}D", 200}, {"QP", 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceAtLastWait(c.keys), c.place) << c.keys;
}

TEST_F(CommandLoop, BrowseStepsAndLabelsNameTheirPlaces) {
    ctx.st.browseField = 1;
    ctx.st.browseValue = "ZZZ";
    ctx.st.browseLength = 3;
    EXPECT_EQ(PlaceAtLastWait("N"), 520) << "waiting at LAST in file";
    EXPECT_EQ(PlaceAtLastWait("P"), 520) << "waiting at FIRST in file";
    harness.printer.FailAfter(0, PrinterStatus::OutOfPaper);
    EXPECT_EQ(PlaceAtLastWait("QL"), 610) << "waiting at the printer notice";
    EXPECT_EQ(PlaceAtLastWait("QP"), 620);
}

}  // namespace
}  // namespace kestrel
