/*
 * Bytes as terminals send them go into a KeyDecoder, and the keys that come out are compared with
 * the expected ones. Steps run through Decode, which turns a read into Feed and a passed delay
 * into TimedOut, so time is simulated and no test sleeps. ExpectKeys builds on Decode to try one
 * input whole and then cut in two at each place. The decoder holds unfinished bytes between calls,
 * so independent cases need a fresh one, while the steps of one case must share theirs. Unwanted
 * input is followed by an ordinary letter to show where the decoder resumes.
 */
#include "platform/key_decoder.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "platform/keys.hpp"

namespace kestrel {
namespace {

using Keys = std::vector<std::string>;
// One read of bytes, or nothing: no more bytes came within the delay.
using Step = std::optional<std::string_view>;

// Takes the decoder by reference so that what it still holds after the last step stays there for
// the caller to check with Held.
Keys Decode(KeyDecoder& decoder, const std::vector<Step>& steps) {
    Keys keys;
    for (const Step& step : steps) {
        // An empty step is the delay running out: {"\x1b", nullopt} calls Feed and then TimedOut,
        // and the Esc may come from either call, since their keys are joined in order.
        Keys got = step ? decoder.Feed(*step) : decoder.TimedOut();
        keys.insert(keys.end(), got.begin(), got.end());
    }
    return keys;
}

// The keys of bytes that arrive in one read, and in two reads split at every place.
void ExpectKeys(std::string_view bytes, const Keys& expected, std::string_view what) {
    KeyDecoder whole(KeyDecoder::Charset::Utf8);
    EXPECT_EQ(whole.Feed(bytes), expected) << what;
    // Without this check, a decoder that gave the right keys but kept some bytes back would pass,
    // and those bytes could spoil the next read.
    EXPECT_EQ(whole.Held(), KeyDecoder::Holding::Nothing) << what;
    // Neither part is ever empty: the four bytes of "\x1b[2~" give splits after 1, 2 and 3, and a
    // single byte gives none.
    for (std::size_t split = 1; split < bytes.size(); ++split) {
        KeyDecoder decoder(KeyDecoder::Charset::Utf8);
        // No time-out comes between the two reads, so the first must not be settled early. With
        // "\x1b[A" cut after one byte, an Esc delivered at once would show up as an extra key
        // before Up.
        EXPECT_EQ(Decode(decoder, {bytes.substr(0, split), bytes.substr(split)}), expected)
            << what << ", split after " << split << " bytes";
    }
}

TEST(KeyDecoder, ReadsTheKeysOfEveryTerminalKindWholeOrSplit) {
    // End is the one key here whose Ctrl form is a key of its own. Xterm sends a modifier as 1
    // plus Shift 1, Alt 2 and Ctrl 4, so 5 and 6 both contain Ctrl and give this key, while 2 is
    // Shift alone and gives plain End. Ctrl+Left, also 5, comes out as plain Left.
    const std::string ctrlEnd = keys::kCtrlEnd;
    // A character is expected as its one byte in the PC set, not as the bytes read: ü arrives as
    // c3 bc and must come out as 81.
    struct Case {
        const char* terminal;
        std::string_view bytes;
        std::string key;
    } cases[] = {
        {"xterm", "\x1b[A", keys::kUp},
        {"xterm", "\x1b[B", keys::kDown},
        {"xterm", "\x1b[C", keys::kRight},
        {"xterm", "\x1b[D", keys::kLeft},
        {"xterm", "\x1b[H", keys::kHome},
        {"xterm", "\x1b[F", keys::kEnd},
        {"xterm", "\x1b[2~", keys::kInsert},
        {"xterm", "\x1b[3~", keys::kDelete},
        {"xterm", "\x1b[5~", keys::kPageUp},
        {"xterm", "\x1b[6~", keys::kPageDown},
        {"xterm", "\x1bOP", keys::Function(1)},
        {"xterm", "\x1bOS", keys::Function(4)},
        {"xterm", "\x1b[15~", keys::Function(5)},
        {"xterm", "\x1b[17~", keys::Function(6)},
        {"xterm", "\x1b[21~", keys::Function(10)},
        {"xterm Ctrl+End", "\x1b[1;5F", ctrlEnd},
        {"xterm Ctrl+Shift+End", "\x1b[1;6F", ctrlEnd},
        {"xterm Shift+End", "\x1b[1;2F", keys::kEnd},
        {"xterm Shift+Up", "\x1b[1;2A", keys::kUp},
        {"xterm Ctrl+Left", "\x1b[1;5D", keys::kLeft},
        {"xterm Alt+Home", "\x1b[1;3H", keys::kHome},
        {"xterm Ctrl+Delete", "\x1b[3;5~", keys::kDelete},
        {"xterm Ctrl+F1", "\x1b[1;5P", keys::Function(1)},
        {"xterm application mode", "\x1bOA", keys::kUp},
        {"xterm application mode", "\x1bOB", keys::kDown},
        {"xterm application mode", "\x1bOC", keys::kRight},
        {"xterm application mode", "\x1bOD", keys::kLeft},
        {"xterm application mode", "\x1bOH", keys::kHome},
        {"xterm application mode", "\x1bOF", keys::kEnd},
        {"xterm application keypad", "\x1bOM", keys::kEnter},
        {"xterm application keypad", "\x1bOk", "+"},
        {"xterm application keypad", "\x1bOp", "0"},
        {"xterm application keypad", "\x1bOy", "9"},
        {"old xterm Ctrl+End", "\x1bO5F", ctrlEnd},
        {"old xterm Shift+Up", "\x1bO2A", keys::kUp},
        {"tmux, screen", "\x1b[1~", keys::kHome},
        {"tmux, screen", "\x1b[4~", keys::kEnd},
        {"tmux Ctrl+End", "\x1b[1;5F", ctrlEnd},
        {"Linux console", "\x1b[1~", keys::kHome},
        {"Linux console", "\x1b[4~", keys::kEnd},
        {"Linux console", "\x1b[[A", keys::Function(1)},
        {"Linux console", "\x1b[[E", keys::Function(5)},
        {"rxvt", "\x1b[7~", keys::kHome},
        {"rxvt", "\x1b[8~", keys::kEnd},
        {"rxvt Ctrl+End", "\x1b[8^", ctrlEnd},
        {"rxvt Ctrl+Shift+End", "\x1b[8@", ctrlEnd},
        {"rxvt Shift+End", "\x1b[8$", keys::kEnd},
        {"rxvt Ctrl+Home", "\x1b[7^", keys::kHome},
        {"rxvt Shift+Up", "\x1b[a", keys::kUp},
        {"rxvt Ctrl+Down", "\x1bOb", keys::kDown},
        {"rxvt Alt+Up", "\x1b\x1b[A", keys::kUp},
        {"rxvt", "\x1b[11~", keys::Function(1)},
        {"PuTTY Ctrl+End", "\x1b[4;5~", ctrlEnd},
        {"PuTTY", "\x1b[14~", keys::Function(4)},
        {"urxvt Ctrl+End", "\x1b[8;5~", ctrlEnd},
        {"VT220 Find", "\x1b[1~", keys::kHome},
        {"VT220 Select", "\x1b[4~", keys::kEnd},
        {"VT220 PF1", "\x1bOP", keys::Function(1)},
        {"letter", "a", "a"},
        {"Enter", "\r", keys::kEnter},
        {"Ctrl+J", "\n", keys::kEnter},
        {"Backspace", "\x7f", keys::kBackspace},
        {"Ctrl+H", "\b", keys::kBackspace},
        {"Tab", "\t", "\t"},
        {"UTF-8", "\xc3\xbc", "\x81"},
        {"UTF-8", "\xc2\xa3", "\x9c"},
        {"UTF-8", "\xe2\x96\x93", "\xb2"},
    };
    // Each row stands for exactly one key, so a sequence that also leaked its tail as letters
    // would fail on the number of keys.
    for (const Case& c : cases)
        ExpectKeys(c.bytes, {c.key}, c.terminal);

    // Keys typed fast arrive in one read.
    ExpectKeys("K9\x1b[1~W\x1b[4~/P\x1b[1;5F\r",
               {"K", "9", keys::kHome, "W", keys::kEnd, "/", "P", ctrlEnd, keys::kEnter},
               "a burst");
}

TEST(KeyDecoder, DropsUnknownSequencesWholeAndReadsOnAfterThem) {
    // Recognising where these end matters as much as ignoring them. The X10 mouse report has three
    // more bytes after its M, which may be any value, while the colour replies run on until BEL or
    // ST.
    const std::string_view unknown[] = {
        "\x1b[<0;12;5M",                     // mouse report, SGR
        "\x1b[<0;12;5m",                     // mouse release, SGR
        "\x1b[M !!",                         // mouse report, X10
        "\x1b[M\x20\xff\xfa",                // X10 far right: bytes past 127
        "\x1b[I",                            // focus in
        "\x1b[O",                            // focus out
        "\x1b[200~",                         // paste begins
        "\x1b[201~",                         // paste ends
        "\x1b[?62;22c",                      // device attributes
        "\x1b[12;40R",                       // cursor position
        "\x1b]11;rgb:0000/0000/0000\x07",    // colour reply ended by BEL
        "\x1b]11;rgb:0000/0000/0000\x1b\\",  // and by ST
        "\x1bP1$r0m\x1b\\",                  // a DCS reply
        "\x1b[27;5;13~",                     // modifyOtherKeys
        "\x1b[97;5u",                        // CSI u
        "\x1b[1;5:3A",                       // sub-parameters
        "\x1b[23~",                          // F11
        "\x1b[E",                            // keypad 5
        "\x1b[Z",                            // Shift+Tab
        "\x1b[1 q",                          // an intermediate byte
        "\x1bOz",                            // unknown SS3
        "\x1b[[Z",                           // unknown Linux console key
        "\x1b[11111111111111111111111111~",  // parameters past any key's
    };
    for (std::string_view sequence : unknown) {
        // The added x catches both errors: a sequence ended too early leaves bytes that appear as
        // keys before it, and one ended too late swallows the x.
        ExpectKeys(std::string(sequence) + "x", {"x"}, sequence);
    }
}

TEST(KeyDecoder, AnEscOnItsOwnIsEscOnceTheDelayPassesAltKeyIsTheKey) {
    const std::string esc = keys::kEsc;
    // An Esc directly before a character or a key sequence is taken as Alt and vanishes, but
    // before Enter or Backspace it stays a key. When the delay passes, "\x1b[" becomes "[",
    // whereas "\x1b[1;5" gives nothing, and the x after it is read afresh. The Alt+a literal is in
    // two pieces because the a would otherwise be taken as another hex digit of the escape.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Keys keys;
    } cases[] = {
        {"lone Esc", {"\x1b", std::nullopt}, {esc}},
        {"Esc, then a letter after the delay", {"\x1b", std::nullopt, "a"}, {esc, "a"}},
        {"Esc, then Home after the delay", {"\x1b", std::nullopt, "\x1b[1~"}, {esc, keys::kHome}},
        {"Esc twice at once", {"\x1b\x1b", std::nullopt}, {esc, esc}},
        {"Esc three times at once", {"\x1b\x1b\x1b", std::nullopt}, {esc, esc, esc}},
        {"Esc, then Up at once", {"\x1b\x1b[A"}, {keys::kUp}},
        {"Esc before Enter", {"\x1b\r"}, {esc, keys::kEnter}},
        {"Esc before Backspace", {"\x1b\x7f"}, {esc, keys::kBackspace}},
        {"Alt+a",
         {"\x1b"
          "a"},
         {"a"}},
        {"Alt+Space", {"\x1b "}, {" "}},
        {"Alt+u-umlaut", {"\x1b\xc3\xbc"}, {"\x81"}},
        {"Esc, then Alt+x", {"\x1b\x1bx"}, {esc, "x"}},
        {"Alt+[", {"\x1b[", std::nullopt}, {"["}},
        {"Alt+O", {"\x1bO", std::nullopt}, {"O"}},
        {"a sequence cut short", {"\x1b[1;5", std::nullopt, "x"}, {"x"}},
        {"a reply cut short", {"\x1b]11;rgb:00", std::nullopt, "x"}, {"x"}},
        {"a character cut short", {"\xe2\x96", std::nullopt, "x"}, {"x"}},
        {"a sequence broken by a key", {"\x1b[1\r"}, {keys::kEnter}},
        {"a sequence broken by Esc", {"\x1b[1\x1b[4~"}, {keys::kEnd}},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder(KeyDecoder::Charset::Utf8);
        EXPECT_EQ(Decode(decoder, c.steps), c.keys) << c.what;
        // Must hold after a time-out too, or the rest of a cut sequence would join the next key
        // typed.
        EXPECT_EQ(decoder.Held(), KeyDecoder::Holding::Nothing) << c.what;
    }

    // Held tells a bare Esc, which may yet be a key by itself, from a sequence already begun. The
    // second Feed continues the first, so "[" moves the same decoder from one state to the other.
    KeyDecoder decoder(KeyDecoder::Charset::Utf8);
    decoder.Feed("\x1b");
    EXPECT_EQ(decoder.Held(), KeyDecoder::Holding::Esc);
    decoder.Feed("[");
    EXPECT_EQ(decoder.Held(), KeyDecoder::Holding::Sequence);
}

TEST(KeyDecoder, DropsWhatIsNoCharacterOfThePcSet) {
    const std::string_view dropped[] = {
        std::string_view("\0", 1),  // Ctrl+Space
        "\x80",                     // a stray continuation byte
        "\xc0\x80",                 // overlong
        "\xc1\x9b",                 // overlong Esc
        "\xe0\x80\x80",             // overlong
        "\xed\xa0\x80",             // a surrogate
        "\xf8\x88\x80\x80\x80",     // past UTF-8
        "\xe2\x82\xac",             // the euro sign, not in the set
        "\xc2\x9b",                 // a C1 control
    };
    for (std::string_view bytes : dropped) {
        // U+009B, sent as c2 9b, is the one-character form of Esc [, so the x also shows that it
        // opens no sequence.
        ExpectKeys(std::string(bytes) + "x", {"x"}, bytes);
    }
    // c3 announces a second byte, and x cannot be one: the lead byte is dropped without taking the
    // x along.
    ExpectKeys("\xc3x", {"x"}, "a character broken by a letter");

    KeyDecoder latin1(KeyDecoder::Charset::Latin1);
    // In Latin-1 one byte is one character: fc becomes 81, the control 9b disappears, Esc before
    // e9 is Alt and leaves 82, and the escape sequence still gives End.
    EXPECT_EQ(latin1.Feed("\xfc\x9b\x1b\xe9\x1b[4~"), (Keys{"\x81", "\x82", keys::kEnd}));
}

}  // namespace
}  // namespace kestrel
