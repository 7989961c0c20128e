/*
 * Holds one short question-and-answer exchange with the rig daemon and turns each way it can fail
 * into a single trouble value. AskRig opens the conversation, asks for the frequency and then the
 * mode, and stops at the first trouble. Ask collects the lines of one command, translating
 * connection faults and error reports on the way. A reading is built only after both answers have
 * passed their checks, and RigTroubleText later words a trouble for the operator.
 */
#include "rig/rigctld.hpp"

#include <algorithm>
#include <vector>

#include "rig/rig_values.hpp"

namespace kestrel {

namespace {

// Longer than any answer of rigctld (a frequency of 12 digits, a mode word, a passband).
constexpr std::size_t kLongestAnswer = 64;
// Hz up to 999 GHz: more digits are no frequency of a radio.
constexpr std::size_t kMostFrequencyDigits = 12;
// The blank belongs to the marker, so the number starts right behind it.
constexpr std::string_view kReport = "RPRT ";

// Empty text is refused too, so text that passes has at least one digit for the number
// conversions.
bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The error number of an "RPRT -n" line; nullopt for any other line.
std::optional<int> ReportedError(std::string_view line) {
    if (line.substr(0, kReport.size()) != kReport) return std::nullopt;
    std::string_view number = line.substr(kReport.size());
    const bool negative = !number.empty() && number.front() == '-';
    if (negative) number.remove_prefix(1);
    // At most four digits keeps the conversion below within an int. "RPRT -5" gives -5, while
    // "RPRT x" gives nullopt and is then treated as an ordinary answer line.
    if (!IsDigits(number) || number.size() > 4) return std::nullopt;
    const int value = std::stoi(std::string(number));
    return negative ? -value : value;
}

RigTrouble TroubleOf(LineFault fault) {
    switch (fault) {
        case LineFault::None:
            return RigTrouble::None;
        case LineFault::Refused:
            return RigTrouble::Refused;
        case LineFault::Unreachable:
            return RigTrouble::Unreachable;
        case LineFault::NoAnswer:
            return RigTrouble::NoAnswer;
        case LineFault::Closed:
            return RigTrouble::Closed;
        case LineFault::Overlong:
            return RigTrouble::Overlong;
        case LineFault::Failed:
            // Leaves the switch for the return below it, which also gives any value outside the
            // list a result.
            break;
    }
    return RigTrouble::Failed;
}

// One command's answer lines, or the trouble that stands in their place.
struct Lines {
    std::vector<std::string> lines;
    RigAnswer trouble;
};

// Reads exactly count lines unless trouble comes first. After trouble, lines may be empty or
// incomplete, so a caller must look at the trouble before it indexes them.
Lines Ask(LineConversation& conversation, std::string_view command, std::size_t count) {
    Lines answer;
    if (!conversation.Send(command)) {
        answer.trouble.trouble = TroubleOf(conversation.Fault());
        return answer;
    }
    while (answer.lines.size() < count) {
        std::optional<std::string> line = conversation.ReadLine();
        if (!line) {
            answer.trouble.trouble = TroubleOf(conversation.Fault());
            return answer;
        }
        // An error stands in place of the whole answer.
        if (std::optional<int> error = ReportedError(*line)) {
            answer.trouble.trouble = RigTrouble::Error;
            answer.trouble.error = *error;
            return answer;
        }
        // Only lines that are no error report get here; whether they make sense is for the caller
        // to check.
        answer.lines.push_back(std::move(*line));
    }
    return answer;
}

RigAnswer Trouble(RigTrouble trouble) {
    RigAnswer answer;
    answer.trouble = trouble;
    return answer;
}

// A leading minus is allowed, so "-1" passes, but "-" alone leaves no digits and fails.
bool IsPassband(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return IsDigits(text) && text.size() <= 9;
}

// What RigTroubleText says of the rig.
std::string Predicate(const RigAnswer& answer) {
    switch (answer.trouble) {
        case RigTrouble::None:
            break;
        // These two cases have no predicate and fall to the empty text at the end; RigTroubleText
        // words a lacking address itself before it calls here.
        case RigTrouble::NoAddress:
            break;
        case RigTrouble::Refused:
            return "refuses the connection: is rigctld running?";
        case RigTrouble::Unreachable:
            return "cannot be reached.";
        case RigTrouble::NoAnswer:
            return "gives no answer within half a second.";
        case RigTrouble::Closed:
            return "closes the connection without an answer.";
        case RigTrouble::Overlong:
            return "answers a line longer than any answer.";
        case RigTrouble::Failed:
            return "cannot be asked: the system refuses a socket.";
        case RigTrouble::NoFrequency:
            return "answers no frequency.";
        case RigTrouble::NoMode:
            return "answers no mode of hamlib.";
        case RigTrouble::Error:
            // The errors of hamlib an operator can put right.
            if (answer.error == -5) return "reports that the radio does not answer: is it on?";
            // Other error numbers are shown as they came, sign included.
            if (answer.error == -6) return "reports that it cannot reach the radio.";
            return "reports error " + std::to_string(answer.error) + ".";
    }
    return "";
}

}  // namespace

RigAnswer AskRig(const RigSetting& rig) {
    // The address is optional and must be tested before the conversation below dereferences it.
    if (!rig.address) return Trouble(RigTrouble::NoAddress);
    LineConversation conversation(*rig.address, rig.answerTime, kLongestAnswer);
    // A conversation that is already at fault once constructed ends here, before any command is
    // sent.
    if (conversation.Fault() != LineFault::None) return Trouble(TroubleOf(conversation.Fault()));
    Lines frequency = Ask(conversation, "f", 1);
    if (frequency.trouble.trouble != RigTrouble::None) return frequency.trouble;
    const std::string& hertz = frequency.lines[0];
    // The limit of 12 digits also keeps the later conversion to 64 bits from overflowing.
    if (!IsDigits(hertz) || hertz.size() > kMostFrequencyDigits)
        return Trouble(RigTrouble::NoFrequency);
    // This command is answered by two lines, the mode word and then the passband. Both must be
    // read, or the second would be left waiting in the conversation.
    Lines mode = Ask(conversation, "m", 2);
    if (mode.trouble.trouble != RigTrouble::None) return mode.trouble;
    // The passband is checked as proof of a well-formed answer but is not kept in the reading.
    if (!IsRigMode(mode.lines[0]) || !IsPassband(mode.lines[1])) return Trouble(RigTrouble::NoMode);
    RigAnswer answer;
    // Trouble keeps its default of None, so a reading is present exactly when there is no trouble.
    answer.reading = RigReading{std::stoull(hertz), mode.lines[0]};
    return answer;
}

std::string RigTroubleText(const RigSetting& rig, const RigAnswer& answer) {
    // The setting's address is tested as well as the trouble, because the sentence below
    // dereferences it.
    if (answer.trouble == RigTrouble::NoAddress || !rig.address)
        return "KESTREL_RIG names no rig: it wants an address such as 127.0.0.1:4532.";
    return "The rig at " + rig.address->Text() + " " + Predicate(answer);
}

}  // namespace kestrel
