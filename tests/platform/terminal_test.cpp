#include <curses.h>
#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/ncurses_terminal.hpp"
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
    for (int byte = 1; byte < 256; ++byte) {
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte) << byte;
    }
    EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);
}

TEST(CursesKeys, ArriveAsTheSuitesKeyStrings) {
    struct Case {
        bool function;
        unsigned code;
        std::string key;
    } cases[] = {
        {true, KEY_UP, keys::kUp},
        {true, KEY_SR, keys::kUp},
        {true, KEY_DOWN, keys::kDown},
        {true, KEY_LEFT, keys::kLeft},
        {true, KEY_RIGHT, keys::kRight},
        {true, KEY_HOME, keys::kHome},
        {true, KEY_END, keys::kEnd},
        {true, KEY_IC, keys::kInsert},
        {true, KEY_DC, keys::kDelete},
        {true, KEY_BACKSPACE, keys::kBackspace},
        {true, KEY_MAX + 1, keys::kCtrlEnd},
        {true, static_cast<unsigned>(KEY_F(1)), keys::Extended(59)},
        {false, 27, keys::kEsc},
        {false, '\r', keys::kEnter},
        {false, '\n', keys::kEnter},
        {false, 127, keys::kBackspace},
        {false, 'a', "a"},
        {false, 0xFC, "\x81"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyStringFromCurses(c.function, c.code), c.key) << c.code;
    EXPECT_EQ(KeyStringFromCurses(true, KEY_MOUSE), std::nullopt);
    EXPECT_EQ(KeyStringFromCurses(false, 0x20AC), std::nullopt);
}

TEST(ScriptedTerminal, PollSeesOnlyTypedAheadKeysAndADryScriptFails) {
    ScriptedTerminal terminal;
    terminal.Press("a{Esc}{#241}");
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
