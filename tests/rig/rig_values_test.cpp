// The rig's values as the logbook takes them: its modes as the logbook's modes, its Hz as MHz
// of the frequency field, and the bands a frequency must lie in.
#include "rig/rig_values.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(RigValues, ModesTheLogbookKeepsAreTakenAndTheOthersLeftToTheOperator) {
    struct Case {
        const char* rig;
        // Being known and having a logbook mode are separate answers: PKTUSB is a rig mode with no
        // logbook mode, while "usb" is no rig mode at all, since case matters.
        const char* logbook;  // nullptr: the operator types it
        bool known;
    } cases[] = {
        {"USB", "SSB", true},      {"LSB", "SSB", true},     {"CW", "CW", true},
        {"CWR", "CW", true},       {"AM", "AM", true},       {"FM", "FM", true},
        {"RTTY", "RTT", true},     {"RTTYR", "RTT", true},   {"PKTUSB", nullptr, true},
        {"PKTLSB", nullptr, true}, {"PKTFM", nullptr, true}, {"WFM", nullptr, true},
        {"D-STAR", nullptr, true}, {"XYZ", nullptr, false},  {"usb", nullptr, false},
        {"", nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRigMode(c.rig), c.known) << c.rig;
        std::optional<std::string_view> mode = LogbookModeOf(c.rig);
        // No mode and a null expectation both become "", so the two can be compared as text.
        EXPECT_EQ(mode.value_or(""), c.logbook ? c.logbook : "") << c.rig;
    }
}

TEST(RigValues, HertzBecomeMegahertzRoundedHalfUp) {
    struct Case {
        // 64 bits, since 10368100000 Hz is already more than 32 bits can hold.
        std::uint64_t hertz;
        int decimals;
        const char* text;
    } cases[] = {
        {14074000, 3, "14.074"}, {14074499, 3, "14.074"},     {14074500, 3, "14.075"},
        {136000, 3, "0.136"},    {1296100000, 3, "1296.100"}, {7074000, 0, "7"},
        {7500000, 0, "8"},       {14074321, 6, "14.074321"},  {14074321, 1, "14.1"},
        {0, 3, "0.000"},         {999999, 3, "1.000"},
    };
    // The last digit kept is rounded: at three decimals 14074499 stays 14.074 and 14074500 becomes
    // 14.075. A carry may reach the whole megahertz, as 999999 gives 1.000, and with no decimals
    // the point goes too, so 7500000 gives "8".
    for (const Case& c : cases)
        EXPECT_EQ(MegahertzText(c.hertz, c.decimals), c.text) << c.hertz << " " << c.decimals;
}

TEST(RigValues, AFrequencyMustLieInAnAmateurBand) {
    // Band edges belong to the band: 14350000 is accepted here, and 14350001, one hertz higher, is
    // refused below.
    for (std::uint64_t hertz : {1800000ull, 14074000ull, 14350000ull, 144300000ull, 10368100000ull})
        EXPECT_TRUE(InAmateurBand(hertz)) << hertz;
    for (std::uint64_t hertz : {0ull, 13500000ull, 14350001ull, 100000000ull, 250000100000ull})
        EXPECT_FALSE(InAmateurBand(hertz)) << hertz;
}

}  // namespace
}  // namespace kestrel
