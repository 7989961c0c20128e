#pragma once

#include "platform/printer.hpp"
#include "shared/context.hpp"

// A print job of a program.
namespace kestrel {

// The line printer, ready for a job whose lines wrap at `columns`. The printer may keep the
// program waiting (a slow device, a command that takes its time), so the terminal first shows
// what the program has drawn: the " .... OK .... " before a label, for one. The job ends with
// the printer's EndJob.
Printer& StartPrintJob(Context& ctx, int columns = kPrinterColumns);

}  // namespace kestrel
