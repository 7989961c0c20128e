#include "shared/print_job.hpp"

#include "shared/screen.hpp"

namespace kestrel {

Printer& StartPrintJob(Context& ctx, int columns) {
    ShowScreen(ctx);
    Printer& printer = ctx.platform.printer;
    printer.SetWidth(columns);
    return printer;
}

PrinterStatus EndPrintJob(Context& ctx, Printer& printer) {
    ShowScreen(ctx);
    const PrinterStatus status = printer.EndJob();
    while (PollKey(ctx)) {
    }
    return status;
}

}  // namespace kestrel
