#pragma once

#include <cstdint>

namespace kestrel {

// How a check judged an edited text: taken, or the reason it was refused. The operator hears
// the bell for every refusal alike; the reason serves the program's own choices and its tests.
enum class CheckResult : std::uint8_t {
    Accepted,
    NotInForm,        // none of the shapes the field takes (a date, a number, a count of digits)
    NoSuchDate,       // a month or a day the calendar does not have
    MixedSeparators,  // a date whose two separators differ or are no date separators
    DigitsLost,       // the number does not fit the field's places without losing digits
    OutOfRange,       // a number beyond the field's limits
    Unknown,          // not one of the words or codes the field takes
    Blank,            // a field that must be filled left blank
    SameColours,      // a background the same colour as its foreground
};

constexpr bool IsAccepted(CheckResult result) {
    return result == CheckResult::Accepted;
}

}  // namespace kestrel
