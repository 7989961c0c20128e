#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Turns the bytes a terminal sends for the keyboard into the suite's key strings, whatever the
// terminal calls itself. It knows the sequences of xterm (normal and application mode), tmux and
// screen, the Linux console, rxvt, PuTTY and the VT220 for the arrows, Home, End, Insert, Delete,
// Page Up, Page Down, F1-F10 and the application keypad. Modifiers are dropped (Shift+Up is Up)
// except Ctrl on End, which is Ctrl+End. A sequence it does not know (mouse reports, focus
// events, paste markers, terminal replies) is dropped as a whole, never passed on as Esc and
// stray characters. Alt+key, which terminals send as Esc and the key, gives the plain key.
// Typed characters arrive as bytes of the PC character set; those it lacks are dropped.
//
// An Esc on its own looks like the start of a sequence until no more bytes come, so the caller
// waits a short while when Held() says so, and then calls TimedOut().
class KeyDecoder {
public:
    enum class Charset { Utf8, Latin1 };  // how the terminal sends typed characters
    enum class Holding { Nothing, Esc, Sequence };

    explicit KeyDecoder(Charset charset) : charset_(charset) {}

    // The keys the bytes complete, in order.
    std::vector<std::string> Feed(std::string_view bytes);
    // No more bytes came in time: a held Esc is the Esc key (Esc and "[" or "O" are Alt with that
    // key); a partial sequence or character is dropped.
    std::vector<std::string> TimedOut();
    // What the decoder is waiting to complete.
    Holding Held() const;

private:
    enum class State {
        Ground,
        Escape,
        Sequence,       // CSI or SS3: parameters, then a final byte
        LinuxFunction,  // the Linux console's F1-F5: CSI [ and a letter
        Mouse,          // the three bytes of an X10 mouse report
        String,         // a terminal reply that runs to BEL or ST
        StringEscape,   // Esc inside such a reply: ST if a backslash follows
        Utf8,
    };

    void Take(std::uint8_t byte);
    void Ground(std::uint8_t byte);
    void Escape(std::uint8_t byte);
    void InSequence(std::uint8_t byte);
    void FinishSequence(char final);
    void Abandon(std::uint8_t byte);
    void Utf8(std::uint8_t byte);
    void Start(State state, char introducer);
    void EmitHeldEsc();
    void EmitCharacter(char32_t codePoint);

    const Charset charset_;
    State state_ = State::Ground;
    bool escBefore_ = false;  // an Esc came before the one that opened this sequence
    char introducer_ = 0;     // '[' for CSI, 'O' for SS3
    std::string parameters_;
    int bytesToCome_ = 0;
    char32_t codePoint_ = 0;
    char32_t smallestCodePoint_ = 0;
    std::vector<std::string> keys_;
};

}  // namespace kestrel
