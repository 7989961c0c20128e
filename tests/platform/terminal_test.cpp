/*
 * Checks the two ends of terminal input and output without a real terminal: the mapping between
 * code page 437 bytes and Unicode, and the key script that stands in for a keyboard.
 */
#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/scripted_terminal.hpp"

namespace kestrel {
namespace {

TEST(Cp437, ShowsTheSuitesGlyphsAndMapsTypedCharactersBack) {
    EXPECT_EQ(Cp437ToUnicode(24), U'\u2191');
    EXPECT_EQ(Cp437ToUnicode(25), U'\u2193');
    EXPECT_EQ(Cp437ToUnicode(178), U'\u2593');
    EXPECT_EQ(Cp437ToUnicode('A'), U'A');
    EXPECT_EQ(Cp437ToUnicode(0), U' ');
    EXPECT_EQ(Cp437ToUnicode(0x81), U'\u00FC');
    EXPECT_EQ(Cp437ToUnicode(0xFF), U'\u00A0');
    // Byte 0 is left out because it shows as a blank, as byte 32 does, and a blank can map back to
    // only one of them.
    for (int byte = 1; byte < 256; ++byte) {
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte) << byte;
    }
    EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);
}

TEST(ScriptedTerminal, PollSeesOnlyTypedAheadKeysAndADryScriptFails) {
    ScriptedTerminal terminal;
    terminal.Press("a{Esc}{#241}");
    // Keys given to Press are handed out only by WaitKey, so a poll finds nothing although three
    // are waiting.
    EXPECT_EQ(terminal.PollKey(), std::nullopt);
    EXPECT_EQ(terminal.WaitKey(), "a");
    EXPECT_EQ(terminal.WaitKey(), keys::kEsc);
    EXPECT_EQ(terminal.WaitKey(), "\xf1");
    terminal.TypeAhead("{Up}{{");
    EXPECT_EQ(terminal.PollKey(), keys::kUp);
    EXPECT_EQ(terminal.WaitKey(), "{");
    EXPECT_THROW(terminal.WaitKey(), ScriptedTerminal::ScriptRanDry);
    EXPECT_THROW(terminal.Press("{Nope}"), std::invalid_argument);
}

}  // namespace
}  // namespace kestrel
