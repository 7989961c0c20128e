#include "shared/print_job.hpp"

#include "shared/own_files.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

// A printer file that is one of the logbook's own files is never written: the operator is told
// which file it is, and the job fails as on a printer fault.
bool PrinterIsLogbookFile(Context& ctx, const Printer& printer) {
    const std::optional<std::filesystem::path> file = printer.File();
    if (!file) return false;
    const auto own = LogbookFileNamedBy(ctx.platform.drives, ctx.st.dataPath, *file);
    if (!own) return false;
    ClearLine(ctx, 25);
    Bell(ctx);
    Print(ctx, "Printer file is the logbook's " + own->filename().string() + ": nothing printed");
    ShowPressEnter(ctx);
    WaitKey(ctx);
    return true;
}

}  // namespace

Printer& StartPrintJob(Context& ctx, int columns) {
    ShowScreen(ctx);
    Printer& printer = ctx.platform.printer;
    printer.SetWidth(columns);
    return printer;
}

PrinterStatus EndPrintJob(Context& ctx, Printer& printer) {
    ShowScreen(ctx);
    if (PrinterIsLogbookFile(ctx, printer)) return printer.WithholdJob(PrinterStatus::DeviceFault);
    const PrinterStatus status = printer.EndJob();
    while (PollKey(ctx)) {
    }
    return status;
}

}  // namespace kestrel
