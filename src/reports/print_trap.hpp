#pragma once

#include <functional>

#include "platform/printer.hpp"
#include "shared/context.hpp"

// The logbook print's own error trap: printer trouble lets the operator put the printer right
// and go on, or give up; a missing file asks for the proper diskette; anything else names the
// place where it arose and ends the run.
namespace kestrel {

// Places of kwlist that "ERL in Line " names: a number, once given, always names the same place.
namespace list_error_place {
inline constexpr int kContactFile = 200;    // opening the contact file
inline constexpr int kContactRecord = 400;  // reading a contact of the list
}  // namespace list_error_place

// The printer check after a failed output: the operator puts the printer right and presses
// Enter to go on (true), or Esc, which abandons the report (false).
[[nodiscard]] bool CheckPrinter(Context& ctx);

// What became of an output under the printer check.
enum class PrintOutcome { kPrinted, kAbandoned };

// Runs output (a call that returns a PrinterStatus) until the printer takes it, with the printer
// check after each failure; Enter there repeats the output that failed, Esc abandons it.
template <typename Output>
[[nodiscard]] PrintOutcome PrintOrCheckPrinter(Context& ctx, Output output) {
    while (output() != PrinterStatus::Ok) {
        if (!CheckPrinter(ctx)) return PrintOutcome::kAbandoned;
    }
    return PrintOutcome::kPrinted;
}

// Asks for the proper diskette after a file was not found: false when the operator gives up
// with Esc, true when the operation is to be repeated.
bool AskForProperDiskette(Context& ctx);

// Runs a file operation under the trap: a file that is not found is looked for again as often
// as the operator asks (false when he gives up); any other failure closes every file, names
// its place after "ERL in Line " on a cleared screen and ends the run with the runner's
// report of the failure.
bool UnderFileTrap(Context& ctx, int place, const std::function<void()>& operation);

}  // namespace kestrel
