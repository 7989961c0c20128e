// Readings of the rig through rigctld's protocol: what a sound daemon answers is taken, and
// everything else (no daemon, silence, slowness, nonsense, errors, endless lines) gives no
// reading with the trouble named, never anything unchecked.
#include "rig/rigctld.hpp"

#include <gtest/gtest.h>

#include "support/rig_daemons.hpp"

namespace kestrel {
namespace {

using namespace std::chrono_literals;
using testing::FakeReply;
using testing::FakeRigctld;

// Sets the address alone, so other settings such as answerTime keep their defaults unless a test
// changes them afterwards.
RigSetting At(const NetAddress& address) {
    return RigSetting{address};
}

// The replies are scripted before AskRig connects. Both questions must travel over a single
// connection, which the last expectation counts; opening one per question would give 2.
TEST(AskRig, TakesTheFrequencyAndTheModeOfASoundAnswer) {
    FakeRigctld daemon;
    daemon.AnswerAsRig("14074000", "USB");
    RigAnswer answer = AskRig(At(daemon.Address()));
    ASSERT_TRUE(answer.reading) << RigTroubleText(At(daemon.Address()), answer);
    EXPECT_EQ(answer.reading->hertz, 14074000u);
    EXPECT_EQ(answer.reading->mode, "USB");
    EXPECT_EQ(daemon.Connections(), 1);
}

TEST(AskRig, EveryFaultGivesNoReadingAndItsTrouble) {
    // The frequency reply answers "f" and the mode reply answers "m". The error is 0 except for an
    // RPRT line, whose number must come through with its sign: "RPRT -5" gives Error with -5. A
    // mode reply takes two lines, so "USB\n" alone ends as NoAnswer, not as a mode.
    struct Case {
        const char* name;
        FakeReply frequency;
        FakeReply mode;
        RigTrouble trouble;
        int error;
    } cases[] = {
        {"silent", {""}, {"USB\n2400\n"}, RigTrouble::NoAnswer, 0},
        {"slow", {"14074000\n", 800ms}, {"USB\n2400\n"}, RigTrouble::NoAnswer, 0},
        {"silent on the mode", {"14074000\n"}, {""}, RigTrouble::NoAnswer, 0},
        {"a mode without its passband", {"14074000\n"}, {"USB\n"}, RigTrouble::NoAnswer, 0},
        {"closed", {"", 0ms, true}, {""}, RigTrouble::Closed, 0},
        {"a line of 1 MB", {std::string(1 << 20, '1') + "\n"}, {""}, RigTrouble::Overlong, 0},
        {"1 MB without a line end", {std::string(1 << 20, 'x')}, {""}, RigTrouble::Overlong, 0},
        {"a point", {"14074000.000000\n"}, {"USB\n2400\n"}, RigTrouble::NoFrequency, 0},
        {"MHz", {"14.074\n"}, {"USB\n2400\n"}, RigTrouble::NoFrequency, 0},
        {"a sign", {"-14074000\n"}, {"USB\n2400\n"}, RigTrouble::NoFrequency, 0},
        {"blanks", {" 14074000\n"}, {"USB\n2400\n"}, RigTrouble::NoFrequency, 0},
        {"empty", {"\n"}, {"USB\n2400\n"}, RigTrouble::NoFrequency, 0},
        {"an escape", {"\x1b[2J14074000\n"}, {"USB\n2400\n"}, RigTrouble::NoFrequency, 0},
        {"13 digits", {"1407400000000\n"}, {"USB\n2400\n"}, RigTrouble::NoFrequency, 0},
        {"an unknown mode", {"14074000\n"}, {"XYZ\n2400\n"}, RigTrouble::NoMode, 0},
        {"a mode in lower case", {"14074000\n"}, {"usb\n2400\n"}, RigTrouble::NoMode, 0},
        {"a bell in the mode", {"14074000\n"}, {"USB\a\n2400\n"}, RigTrouble::NoMode, 0},
        {"a passband of words", {"14074000\n"}, {"USB\nwide\n"}, RigTrouble::NoMode, 0},
        {"the radio off", {"RPRT -5\n"}, {""}, RigTrouble::Error, -5},
        {"no mode to read", {"14074000\n"}, {"RPRT -11\n"}, RigTrouble::Error, -11},
    };
    // A new daemon for each row keeps the replies of one fault from reaching the next. The slow
    // row holds its answer back for 800 ms, past the half second named in the text of NoAnswer.
    for (const Case& c : cases) {
        FakeRigctld daemon;
        daemon.Reply("f", c.frequency);
        daemon.Reply("m", c.mode);
        RigAnswer answer = AskRig(At(daemon.Address()));
        // Where the mode fails, the frequency 14074000 has already been read soundly, and it must
        // still not be handed out: half a reading counts as none.
        EXPECT_FALSE(answer.reading) << c.name;
        EXPECT_EQ(answer.trouble, c.trouble) << c.name;
        EXPECT_EQ(answer.error, c.error) << c.name;
    }
}

// The two ways to have no daemon are told apart: an address where nobody listens is Refused, while
// a setting without an address is NoAddress.
TEST(AskRig, NoDaemonOrNoAddressIsTroubleWithoutAWait) {
    RigAnswer refused = AskRig(At(testing::UnusedLoopbackAddress()));
    EXPECT_EQ(refused.trouble, RigTrouble::Refused);
    RigAnswer unnamed = AskRig(RigSetting{});
    EXPECT_EQ(unnamed.trouble, RigTrouble::NoAddress);
}

TEST(AskRig, TheTroubleIsToldInWordsOfTheOperatorWithTheRigsAddress) {
    const RigSetting rig = At({"127.0.0.1", 4532});
    // Error -5 has a sentence of its own, while -9 stands for the codes that have none and are
    // told by their number.
    struct Case {
        RigTrouble trouble;
        int error;
        const char* text;
    } cases[] = {
        {RigTrouble::Refused, 0,
         "The rig at 127.0.0.1:4532 refuses the connection: is rigctld running?"},
        {RigTrouble::NoAnswer, 0,
         "The rig at 127.0.0.1:4532 gives no answer within half a second."},
        {RigTrouble::Error, -5,
         "The rig at 127.0.0.1:4532 reports that the radio does not answer: is it on?"},
        {RigTrouble::Error, -9, "The rig at 127.0.0.1:4532 reports error -9."},
        {RigTrouble::NoMode, 0, "The rig at 127.0.0.1:4532 answers no mode of hamlib."},
    };
    for (const Case& c : cases) {
        RigAnswer answer;
        answer.trouble = c.trouble;
        answer.error = c.error;
        std::string text = RigTroubleText(rig, answer);
        EXPECT_EQ(text, c.text);
        // The longest of these texts, the one for error -5, takes 75 characters with this address.
        // A longer wording must still stay within 79.
        EXPECT_LE(text.size(), 79u) << "it fits line 25";
    }
    RigAnswer unnamed;
    unnamed.trouble = RigTrouble::NoAddress;
    EXPECT_EQ(RigTroubleText(RigSetting{}, unnamed),
              "KESTREL_RIG names no rig: it wants an address such as 127.0.0.1:4532.");
}

// Checks the protocol against the real rigctld, which the scripted replies can only imitate. The
// rig is set before it is asked, and the 500 passed with the mode is not part of what is checked.
TEST(AskRig, ReadsHamlibsDummyRigAsAnyProgramOfTheStationSetsIt) {
    if (!testing::DummyRigctld::Installed()) GTEST_SKIP() << "rigctld is not installed";
    testing::DummyRigctld rigctld;
    rigctld.Set("7074000", "CWR", "500");
    RigSetting rig = At(rigctld.Address());
    // The fixture's own answer time replaces the default here, so the half second of the other
    // tests does not apply.
    rig.answerTime = testing::DummyRigctld::kAnswerTime;
    RigAnswer answer = AskRig(rig);
    ASSERT_TRUE(answer.reading) << RigTroubleText(rig, answer);
    EXPECT_EQ(answer.reading->hertz, 7074000u);
    EXPECT_EQ(answer.reading->mode, "CWR");
}

}  // namespace
}  // namespace kestrel
