// The radio in the add of a contact: the frequency and the mode left blank with Enter take the
// rig's values in the logbook's own form, row 3 shows what the rig reads, and a rig that fails
// in any way leaves the fields blank, is told once, and loses none of the keys typed meanwhile.
#include "logbook/rig_entry.hpp"

#include <gtest/gtest.h>

#include <string>

#include "desk_harness.hpp"
#include "support/rig_daemons.hpp"

namespace kestrel {
namespace {

using namespace std::chrono_literals;
using namespace contact_record;
using testing::Contact;
using testing::DeskTest;
using testing::FakeReply;
using testing::FakeRigctld;

// A's form up to the frequency, left blank with Enter: Station Worked, then the date.
const std::string kToFrequency = "AK9AAA{Enter}{Enter}{Enter}";
// The rest, typed while the rig is asked: power, Time On (the clock's), RST Sent, RST Received,
// the mode left blank with Enter, then "Is Entry Correct" and the end of the series.
const std::string kAfterFrequency = "100{Enter}{Enter}59{Enter}{Enter}{Enter}{Esc}Y";
const std::string kEndSeries = "{Esc}{Esc}";
// The rig's line on row 3.
constexpr std::size_t kRigColumn = 36;

class RigEntry : public DeskTest {
protected:
    RigEntry() { WriteLogbook({{.call = "W1AW"}}); }

    // Runs kwdesk with keys pressed, then keys typed ahead: those are waiting already when the
    // rig is asked, and must reach the form as they were typed.
    void RunTypingAhead(const std::string& pressed, const std::string& typedAhead) {
        harness.keys.Press(pressed);
        harness.keys.TypeAhead(typedAhead);
        Run("");
    }
    std::string Added() const { return files.Record("HCONTACT.DAT", kLength, 3); }
    int Bells() const { return harness.suite->Screen().BellCount(); }
    // Whether line 25 showed text at a key wait of the last run.
    bool Told(const std::string& text) const {
        for (std::size_t back = 0;; ++back) {
            try {
                if (RowAtEnd(back, 25).find(text) != std::string::npos) return true;
            } catch (const std::out_of_range&) {
                return false;
            }
        }
    }
};

TEST_F(RigEntry, HamlibsDummyRigGivesTheFrequencyAndTheModeOfTheAddedContact) {
    if (!testing::DummyRigctld::Installed()) GTEST_SKIP() << "rigctld is not installed";
    testing::DummyRigctld rigctld;
    rigctld.Set("14074000", "USB", "2400");
    harness.UseRig(rigctld.Address(), testing::DummyRigctld::kAnswerTime);
    RunTypingAhead(kToFrequency, kAfterFrequency + kEndSeries);
    EXPECT_EQ(FieldText(Added(), kFrequency), "  14.074");
    EXPECT_EQ(FieldText(Added(), kMode), "SSB");
    EXPECT_EQ(FieldText(Added(), kPower), "100 ");
    EXPECT_EQ(FieldText(Added(), kReportSent), " 59");
    EXPECT_EQ(FieldText(Added(), kTimeOn), "1430");
}

TEST_F(RigEntry, RowThreeShowsTheRigWhileTheFormIsOpen) {
    FakeRigctld daemon;
    daemon.AnswerAsRig("7074000", "CWR");
    harness.UseRig(daemon.Address());
    Run(kToFrequency + kAfterFrequency + kEndSeries);
    EXPECT_EQ(FieldText(Added(), kFrequency), "   7.074");
    EXPECT_EQ(FieldText(Added(), kMode), "CW ");
    const std::string shown = "Rig   :    7.074 MHz  CWR" + std::string(19, ' ');
    EXPECT_EQ(RowAtWait(1, 3).substr(kRigColumn), shown);
    EXPECT_EQ(RowAtEnd(1, 3).substr(kRigColumn), shown) << "the next add of the series";
    EXPECT_EQ(RowAtEnd(0, 3), std::string(80, ' ')) << "the series is over";
    EXPECT_EQ(Bells(), 0);
}

TEST_F(RigEntry, ARigThatFailsLeavesTheFieldsBlankIsToldOnceAndLosesNoKey) {
    struct Case {
        const char* name;
        FakeReply frequency;
        FakeReply mode;
        const char* told;
    } cases[] = {
        {"silent", {""}, {""}, "gives no answer within half a second"},
        {"slow", {"14074000\n", 700ms}, {"USB\n2400\n", 700ms}, "gives no answer"},
        {"garbage", {"\x1b[2J14.074\n"}, {"USB\n2400\n"}, "answers no frequency"},
        {"an unknown mode", {"14074000\n"}, {"U\aSB\n2400\n"}, "answers no mode of hamlib"},
        {"a line of 1 MB", {std::string(1 << 20, '7') + "\n"}, {""}, "a line longer"},
        {"closed", {"", 0ms, true}, {""}, "closes the connection"},
        {"the radio off", {"RPRT -5\n"}, {"RPRT -5\n"}, "the radio does not answer"},
    };
    for (const Case& c : cases) {
        WriteLogbook({{.call = "W1AW"}});
        FakeRigctld daemon;
        daemon.Reply("f", c.frequency);
        daemon.Reply("m", c.mode);
        harness.UseRig(daemon.Address());
        const int bells = Bells();
        RunTypingAhead(kToFrequency, kAfterFrequency + kEndSeries);
        EXPECT_EQ(FieldText(Added(), kFrequency), "        ") << c.name;
        EXPECT_EQ(FieldText(Added(), kMode), "   ") << c.name;
        EXPECT_EQ(FieldText(Added(), kPower), "100 ") << c.name << ": typed while it was asked";
        EXPECT_EQ(FieldText(Added(), kReportSent), " 59") << c.name;
        EXPECT_EQ(Bells() - bells, 1) << c.name << ": asked three times, told once";
        EXPECT_TRUE(Told(std::string("The rig at ") + daemon.Address().Text())) << c.name;
        EXPECT_TRUE(Told(c.told)) << c.name;
        EXPECT_EQ(RowAtWait(1, 3).substr(kRigColumn, 20), "Rig   : not read    ") << c.name;
        EXPECT_EQ(daemon.Connections(), 4)
            << c.name << ": at the opening, the frequency, the mode and the next opening";
    }
}

// Keys of one contact of a series: the call, the date, the frequency left blank with Enter (the
// rig is asked), then Esc and Y at the power.
std::string Contact(const std::string& call) {
    return call + "{Enter}{Enter}{Enter}{Esc}Y";
}

TEST_F(RigEntry, ARigThatIsNotThereIsToldOnceForTheWholeSeries) {
    const NetAddress nothing = testing::UnusedLoopbackAddress();
    harness.UseRig(nothing);
    Run("A" + Contact("K9AAA") + Contact("W1BBB") + kEndSeries);
    EXPECT_EQ(Bells(), 1) << "two contacts, four questions to a rig that is not there";
    EXPECT_TRUE(
        Told("The rig at " + nothing.Text() + " refuses the connection: is rigctld running?"));
    EXPECT_EQ(FieldText(Added(), kFrequency), "        ");
}

TEST_F(RigEntry, TheTroubleIsToldAgainWhenTheRigFailsAfterItWasRead) {
    FakeRigctld daemon;
    const FakeReply closing{"", 0ms, true};
    daemon.Reply("f", closing);
    harness.UseRig(daemon.Address());
    // The rig fails as the first form opens and is read when its frequency is left (key 9); it
    // fails again as the third form opens (Y of the second contact is key 21).
    harness.keys.WhenTaking(9, [&] { daemon.AnswerAsRig("14074000", "USB"); });
    harness.keys.WhenTaking(21, [&] { daemon.Reply("f", closing); });
    Run("A" + Contact("K9AAA") + Contact("W1BBB") + Contact("W2CCC") + kEndSeries);
    EXPECT_EQ(Bells(), 2) << "told, read, told once more";
    EXPECT_NE(RowAtWait(8, 25).find("closes the connection"), std::string::npos);
    EXPECT_NE(RowAtWait(9, 25).find("Previous Question"), std::string::npos)
        << "the trouble is over once the rig is read";
    for (auto [record, frequency] : {std::pair{3, "  14.074"}, {4, "  14.074"}, {5, "        "}}) {
        EXPECT_EQ(FieldText(files.Record("HCONTACT.DAT", kLength, record), kFrequency), frequency)
            << record;
    }
}

TEST_F(RigEntry, AValueTheFieldCannotTakeIsNotTypedInAndTheOperatorIsTold) {
    struct Case {
        const char* hertz;
        const char* mode;
        const char* frequency;
        const char* logbookMode;
        const char* told;
        int bells;
    } cases[] = {
        {"13500000", "USB", "        ", "SSB",
         "The rig is on 13.500 MHz, in no amateur band: it is not typed in.", 1},
        {"10368100000", "USB", "        ", "SSB",
         "The rig's 10368.100 MHz does not fit the frequency field: it is not typed in.", 1},
        {"14074500", "PKTUSB", "  14.075", "   ", "The rig is on PKTUSB: type the mode.", 0},
        {"1296100000", "FM", "1296.100", "FM ", "", 0},
        {"3573000", "RTTYR", "   3.573", "RTT", "", 0},
    };
    for (const Case& c : cases) {
        WriteLogbook({{.call = "W1AW"}});
        FakeRigctld daemon;
        daemon.AnswerAsRig(c.hertz, c.mode);
        harness.UseRig(daemon.Address());
        const int bells = Bells();
        Run(kToFrequency + kAfterFrequency + kEndSeries);
        EXPECT_EQ(FieldText(Added(), kFrequency), c.frequency) << c.hertz;
        EXPECT_EQ(FieldText(Added(), kMode), c.logbookMode) << c.hertz;
        EXPECT_TRUE(*c.told == '\0' || Told(c.told)) << c.hertz;
        EXPECT_EQ(Bells() - bells, c.bells) << c.hertz;
    }
}

TEST_F(RigEntry, ArrowsTypedValuesAndChangesTakeNothingFromTheRig) {
    struct Case {
        const char* name;
        double shown;  // the record shown when the keys start
        std::string keys;
        int record;  // the record the keys save
        const char* frequency;
        const char* mode;
        int asked;  // connections to the rig: one at each opening of the form of an add
    } cases[] = {
        {"arrows", 1, "AK9AAA{Enter}{Enter}{Down}{Down}{Enter}{Enter}{Enter}{Down}{Esc}Y{Esc}{Esc}",
         3, "        ", "   ", 2},
        {"typed values", 1,
         "AK9AAA{Enter}{Enter}7.03{Enter}{Enter}{Enter}{Enter}{Enter}CW{Enter}{Esc}Y{Esc}{Esc}", 3,
         "   7.030", "CW ", 2},
        {"a change", 2, "C{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Esc}Y{Esc}", 2,
         "   0.000", "   ", 0},
    };
    for (const Case& c : cases) {
        WriteLogbook({{.call = "W1AW"}});
        FakeRigctld daemon;
        daemon.AnswerAsRig("14074000", "USB");
        harness.UseRig(daemon.Address());
        RunShowing(c.shown, c.keys);
        const std::string saved = files.Record("HCONTACT.DAT", kLength, c.record);
        EXPECT_EQ(FieldText(saved, kFrequency), c.frequency) << c.name;
        EXPECT_EQ(FieldText(saved, kMode), c.mode) << c.name;
        EXPECT_EQ(daemon.Connections(), c.asked) << c.name;
    }
}

}  // namespace
}  // namespace kestrel
