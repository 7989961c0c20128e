#include "shared/print_job.hpp"

#include "shared/screen.hpp"

namespace kestrel {

Printer& StartPrintJob(Context& ctx, int columns) {
    ShowScreen(ctx);
    Printer& printer = ctx.platform.printer;
    printer.SetWidth(columns);
    return printer;
}

}  // namespace kestrel
