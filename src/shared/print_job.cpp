#include "shared/print_job.hpp"

#include <filesystem>
#include <string>

#include "platform/write_access.hpp"
#include "shared/own_files.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

// Why the job is withheld, on line 25 with a bell and a wait for a key.
void TellWithheld(Context& ctx, const std::string& why) {
    ClearLine(ctx, 25);
    Bell(ctx);
    Print(ctx, why);
    ShowPressEnter(ctx);
    WaitKey(ctx);
}

// A printer file that is one of the logbook's own files is never written: the operator is told
// which file it is. A printer file the system will not let this run write (the default
// PRINTER.TXT of a read-only logbook folder) is not tried: the operator is told to name another.
// Either way the job fails as on a printer fault.
bool PrinterFileWithheld(Context& ctx, const Printer& printer) {
    const std::optional<std::filesystem::path> file = printer.File();
    if (!file) return false;
    if (const auto own = LogbookFileNamedBy(ctx.platform.drives, ctx.st.dataPath, *file)) {
        TellWithheld(
            ctx, "Printer file is the logbook's " + own->filename().string() + ": nothing printed");
        return true;
    }
    std::error_code missing;
    int refused = WriteRefusal(*file);
    if (refused == 0 && !std::filesystem::exists(*file, missing))
        refused = WriteRefusal(file->parent_path());
    if (refused == 0) return false;
    TellWithheld(ctx, "Printer file is read-only: name another in KESTREL_PRINTER");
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
    if (PrinterFileWithheld(ctx, printer)) return printer.WithholdJob(PrinterStatus::DeviceFault);
    const PrinterStatus status = printer.EndJob();
    while (PollKey(ctx)) {
    }
    return status;
}

}  // namespace kestrel
