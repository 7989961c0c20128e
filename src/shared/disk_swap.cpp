/*
 * Prompts for diskette changes when data and programs share drive A, and ends the run after an
 * unhandled error; both paths close all files.
 */
#include "shared/disk_swap.hpp"

#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"
#include "shared/context.hpp"
#include "shared/data_files.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

constexpr int kTypedAheadDiscarded = 15;

}  // namespace

void DiskSwapPrompt(Context& ctx) {
    if (ctx.st.dataPath != "A:" || ctx.st.programPath != "A:") return;
    // Keys left waiting would answer the prompt at once, before the diskette is changed.
    for (int i = 0; i < kTypedAheadDiscarded; ++i)
        PollKey(ctx);
    // Nothing may stay open on the diskette about to be taken out.
    CloseAll(ctx);
    std::string_view diskette = " PROGRAM ";
    if (ctx.swap.state == 0) {
        diskette = ctx.swap.disketteName == kCountyDiskette ? " COUNTY DATA " : " DATA ";
        ctx.swap.state = 1;
    }
    Bell(ctx);
    ClearLine(ctx, 25);
    Print(ctx, "Insert ");
    PrintHighlighted(ctx, diskette);
    Print(ctx, " diskette into Drive A");
    ShowPressEnter(ctx);
    WaitKey(ctx);
}

Transfer ErrorTrap(Context& ctx, int place) {
    ctx.screen.NewLine();
    // Printed before closing, so a failing close cannot lose the place.
    Print(ctx, "ERL = " + std::to_string(place));
    try {
        CloseAll(ctx);
    } catch (const FileError&) {
        // Every file is closed all the same; the place number is the report that matters.
    }
    return EndRun(exit_status::kErrorTrap);
}

}  // namespace kestrel
