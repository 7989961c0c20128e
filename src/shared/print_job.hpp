#pragma once

#include "platform/printer.hpp"
#include "shared/context.hpp"

// A print job of a program.
namespace kestrel {

// The line printer, ready for a job whose lines wrap at `columns`. The printer may keep the
// program waiting (a slow device, a command that takes its time), so the terminal first shows
// what the program has drawn: the " .... OK .... " before a label, for one. The job ends with
// EndPrintJob.
Printer& StartPrintJob(Context& ctx, int columns = kPrinterColumns);

// Ends the job with the screen showing meanwhile. A printer file that is one of the logbook's
// own files (PRINTER.TXT named HCONTACT.DAT, say) takes nothing: the operator is told which
// file it is and the job fails as on a device fault, kept for a retry; so too a printer file
// the system will not let this run write, and the operator is told to name another in
// KESTREL_PRINTER. Keys typed while the printer
// takes it came too late to stop it and are dropped, so that they do not answer the program's next
// question: an Esc meant to abort a print would end the run at the menu, a Y would answer the next
// prompt.
PrinterStatus EndPrintJob(Context& ctx, Printer& printer);

}  // namespace kestrel
