#include "platform/key_decoder.hpp"

#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace kestrel {

namespace {

constexpr std::uint8_t kEscByte = 0x1b;
// Longer than any parameters a key sends ("123;123"), so a cut-off run is still unknown.
constexpr std::size_t kParameterLimit = 16;

// Every sequence the decoder knows, with its modifier taken out: "[1;5F" is looked up as "[F",
// "[4;5~" and rxvt's "[4^" as "[4~".
const std::map<std::string, std::string, std::less<>>& KnownSequences() {
    static const std::map<std::string, std::string, std::less<>> known = {
        // Cursor keys in normal and application mode; rxvt's with Shift and with Ctrl.
        {"[A", keys::kUp},
        {"OA", keys::kUp},
        {"[a", keys::kUp},
        {"Oa", keys::kUp},
        {"[B", keys::kDown},
        {"OB", keys::kDown},
        {"[b", keys::kDown},
        {"Ob", keys::kDown},
        {"[C", keys::kRight},
        {"OC", keys::kRight},
        {"[c", keys::kRight},
        {"Oc", keys::kRight},
        {"[D", keys::kLeft},
        {"OD", keys::kLeft},
        {"[d", keys::kLeft},
        {"Od", keys::kLeft},
        // Home and End: xterm in both modes; VT220, PuTTY, tmux, screen and the Linux console;
        // rxvt.
        {"[H", keys::kHome},
        {"OH", keys::kHome},
        {"[1~", keys::kHome},
        {"[7~", keys::kHome},
        {"[F", keys::kEnd},
        {"OF", keys::kEnd},
        {"[4~", keys::kEnd},
        {"[8~", keys::kEnd},
        {"[2~", keys::kInsert},
        {"[3~", keys::kDelete},
        {"[5~", keys::kPageUp},
        {"[6~", keys::kPageDown},
        // F1-F5: xterm and the VT220's PF keys, xterm with a modifier, rxvt and PuTTY, the
        // Linux console.
        {"OP", keys::Function(1)},
        {"[P", keys::Function(1)},
        {"[11~", keys::Function(1)},
        {"[[A", keys::Function(1)},
        {"OQ", keys::Function(2)},
        {"[Q", keys::Function(2)},
        {"[12~", keys::Function(2)},
        {"[[B", keys::Function(2)},
        {"OR", keys::Function(3)},
        {"[R", keys::Function(3)},
        {"[13~", keys::Function(3)},
        {"[[C", keys::Function(3)},
        {"OS", keys::Function(4)},
        {"[S", keys::Function(4)},
        {"[14~", keys::Function(4)},
        {"[[D", keys::Function(4)},
        {"[15~", keys::Function(5)},
        {"[[E", keys::Function(5)},
        {"[17~", keys::Function(6)},
        {"[18~", keys::Function(7)},
        {"[19~", keys::Function(8)},
        {"[20~", keys::Function(9)},
        {"[21~", keys::Function(10)},
        // The numeric keypad in application mode gives what its keys are labelled with.
        {"OM", keys::kEnter},
        {"Oj", "*"},
        {"Ok", "+"},
        {"Ol", ","},
        {"Om", "-"},
        {"On", "."},
        {"Oo", "/"},
        {"Op", "0"},
        {"Oq", "1"},
        {"Or", "2"},
        {"Os", "3"},
        {"Ot", "4"},
        {"Ou", "5"},
        {"Ov", "6"},
        {"Ow", "7"},
        {"Ox", "8"},
        {"Oy", "9"},
        {"OX", "="},
    };
    return known;
}

// The numbers of "n;m", an empty one counting as 1; nothing for what keys never send (private
// markers, intermediates, sub-parameters, more than two numbers, long numbers).
std::optional<std::vector<int>> Numbers(std::string_view parameters) {
    std::vector<int> numbers;
    if (parameters.empty()) return numbers;
    for (std::size_t start = 0;;) {
        std::size_t end = parameters.find(';', start);
        std::string_view digits = parameters.substr(start, end - start);
        if (digits.size() > 3) return std::nullopt;
        int number = digits.empty() ? 1 : 0;
        for (char digit : digits) {
            if (digit < '0' || digit > '9') return std::nullopt;
            number = number * 10 + (digit - '0');
        }
        numbers.push_back(number);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (numbers.size() > 2) return std::nullopt;
    return numbers;
}

// The key of a whole sequence: introducer "[" (CSI), "O" (SS3) or "[[" (the Linux console's
// function keys), its parameters and final byte. Nothing for a sequence no key sends.
std::optional<std::string> SequenceKey(std::string_view introducer, std::string_view parameters,
                                       char final) {
    std::optional<std::vector<int>> numbers = Numbers(parameters);
    if (!numbers) return std::nullopt;
    int modifier = 1;  // xterm's: 1 plus Shift 1, Alt 2, Ctrl 4
    std::string name(introducer);
    if (introducer == "[" && std::string_view("~^$@").find(final) != std::string_view::npos) {
        // "CSI n ~" or "CSI n ; modifier ~"; rxvt gives Ctrl, Shift and both as the final byte.
        if (numbers->empty() || (numbers->size() == 2 && final != '~')) return std::nullopt;
        if (numbers->size() == 2) {
            modifier = numbers->back();
        } else if (final != '~') {
            modifier = final == '^' ? 5 : final == '$' ? 2 : 6;
        }
        name += std::to_string(numbers->front()) + '~';
    } else {
        // A letter alone, or after "1 ; modifier", or (old xterm, SS3 only) the modifier.
        if (numbers->size() == 2 && numbers->front() != 1) return std::nullopt;
        if (numbers->size() == 1 && introducer != "O") return std::nullopt;
        if (!numbers->empty()) modifier = numbers->back();
        name += final;
    }
    auto known = KnownSequences().find(name);
    if (known == KnownSequences().end()) return std::nullopt;
    const bool ctrl = modifier >= 1 && ((modifier - 1) & 4) != 0;
    if (ctrl && known->second == keys::kEnd) return keys::kCtrlEnd;
    return known->second;
}

bool IsFinalByte(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7e;
}

// DCS, SOS, OSC, PM and APC: strings that only terminal replies send.
bool OpensString(std::uint8_t byte) {
    return byte == 'P' || byte == 'X' || byte == ']' || byte == '^' || byte == '_';
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> KeyDecoder::Feed(std::string_view bytes) {
    for (char byte : bytes)
        Take(static_cast<std::uint8_t>(byte));
    return std::exchange(keys_, {});
}

std::vector<std::string> KeyDecoder::TimedOut() {
    if (state_ == State::Escape) {
        EmitHeldEsc();
        keys_.push_back(keys::kEsc);
    } else if (state_ == State::Sequence && parameters_.empty()) {
        EmitHeldEsc();
        keys_.push_back(std::string(1, introducer_));
    }
    state_ = State::Ground;
    return std::exchange(keys_, {});
}

KeyDecoder::Holding KeyDecoder::Held() const {
    switch (state_) {
        case State::Ground:
            return Holding::Nothing;
        case State::Escape:
            return Holding::Esc;
        default:
            return Holding::Sequence;
    }
}

void KeyDecoder::Take(std::uint8_t byte) {
    switch (state_) {
        case State::Ground:
            return Ground(byte);
        case State::Escape:
            return Escape(byte);
        case State::Sequence:
            return InSequence(byte);
        case State::LinuxFunction:
            if (!IsFinalByte(byte)) return Abandon(byte);
            if (auto key = SequenceKey("[[", {}, static_cast<char>(byte))) keys_.push_back(*key);
            state_ = State::Ground;
            return;
        case State::Mouse:
            if (--bytesToCome_ == 0) state_ = State::Ground;
            return;
        case State::String:
            if (byte == 0x07) state_ = State::Ground;
            if (byte == kEscByte) state_ = State::StringEscape;
            return;
        case State::StringEscape:
            if (byte == '\\') {
                state_ = State::Ground;
                return;
            }
            state_ = State::Escape;
            escBefore_ = false;
            return Escape(byte);
        case State::Utf8:
            return Utf8(byte);
    }
}

void KeyDecoder::Ground(std::uint8_t byte) {
    if (byte == kEscByte) {
        state_ = State::Escape;
        escBefore_ = false;
        return;
    }
    if (byte < 0x80) {
        if (byte == '\r' || byte == '\n') {
            keys_.push_back(keys::kEnter);
        } else if (byte == 0x7f || byte == '\b') {
            keys_.push_back(keys::kBackspace);
        } else if (byte != 0) {
            keys_.push_back(std::string(1, static_cast<char>(byte)));
        }
        return;
    }
    if (charset_ == Charset::Latin1) return EmitCharacter(byte);
    if (byte >= 0xc2 && byte <= 0xdf) {
        codePoint_ = byte & 0x1f;
        bytesToCome_ = 1;
        smallestCodePoint_ = 0x80;
    } else if (byte >= 0xe0 && byte <= 0xef) {
        codePoint_ = byte & 0x0f;
        bytesToCome_ = 2;
        smallestCodePoint_ = 0x800;
    } else if (byte >= 0xf0 && byte <= 0xf4) {
        codePoint_ = byte & 0x07;
        bytesToCome_ = 3;
        smallestCodePoint_ = 0x10000;
    } else {
        return;  // a stray continuation byte, or one UTF-8 never uses
    }
    state_ = State::Utf8;
}

void KeyDecoder::Escape(std::uint8_t byte) {
    if (byte == kEscByte) {
        // The first of two is the Esc key, unless a sequence follows: Alt with that key.
        EmitHeldEsc();
        escBefore_ = true;
        return;
    }
    if (byte == '[' || byte == 'O') return Start(State::Sequence, static_cast<char>(byte));
    EmitHeldEsc();
    if (OpensString(byte)) return Start(State::String, 0);
    const bool printable =
        (byte >= 0x20 && byte < 0x7f) ||
        (charset_ == Charset::Utf8 ? byte >= 0xc2 && byte <= 0xf4 : byte >= 0xa0);
    // Alt with a printable key is that key; Esc before a control key is Esc and that key.
    if (!printable) keys_.push_back(keys::kEsc);
    state_ = State::Ground;
    Ground(byte);
}

void KeyDecoder::InSequence(std::uint8_t byte) {
    if (introducer_ == '[' && parameters_.empty() && byte == '[') {
        state_ = State::LinuxFunction;
        return;
    }
    // rxvt ends Shift+key with "$", elsewhere an intermediate byte.
    const bool rxvtShift = byte == '$' && introducer_ == '[' && AllDigits(parameters_);
    if (IsFinalByte(byte) || rxvtShift) return FinishSequence(static_cast<char>(byte));
    if (byte >= 0x20 && byte <= 0x3f) {
        if (parameters_.size() < kParameterLimit) parameters_ += static_cast<char>(byte);
        return;
    }
    Abandon(byte);
}

void KeyDecoder::FinishSequence(char final) {
    if (introducer_ == '[' && final == 'M' && parameters_.empty()) {
        state_ = State::Mouse;
        bytesToCome_ = 3;
        return;
    }
    if (auto key = SequenceKey(std::string_view(&introducer_, 1), parameters_, final)) {
        keys_.push_back(*key);
    }
    state_ = State::Ground;
}

void KeyDecoder::Abandon(std::uint8_t byte) {
    state_ = State::Ground;
    Ground(byte);
}

void KeyDecoder::Utf8(std::uint8_t byte) {
    if ((byte & 0xc0) != 0x80) return Abandon(byte);
    codePoint_ = (codePoint_ << 6) | (byte & 0x3f);
    if (--bytesToCome_ > 0) return;
    state_ = State::Ground;
    const bool surrogate = codePoint_ >= 0xd800 && codePoint_ <= 0xdfff;
    if (codePoint_ >= smallestCodePoint_ && codePoint_ <= 0x10ffff && !surrogate) {
        EmitCharacter(codePoint_);
    }
}

void KeyDecoder::Start(State state, char introducer) {
    state_ = state;
    introducer_ = introducer;
    parameters_.clear();
}

void KeyDecoder::EmitHeldEsc() {
    if (escBefore_) keys_.push_back(keys::kEsc);
    escBefore_ = false;
}

void KeyDecoder::EmitCharacter(char32_t codePoint) {
    int byte = UnicodeToCp437(codePoint);
    if (byte > 0) keys_.push_back(std::string(1, static_cast<char>(byte)));
}

}  // namespace kestrel
