#include "reports/print_trap.hpp"

#include <cerrno>

#include "platform/file_error.hpp"
#include "shared/data_files.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

// The cursor is put back where it was, so the progress output goes on in its place.
class CursorKept {
public:
    explicit CursorKept(Context& ctx)
        : ctx_(ctx), row_(ctx.screen.CursorRow()), column_(ctx.screen.CursorColumn()) {}
    ~CursorKept() { ClearAndReturn(); }
    CursorKept(const CursorKept&) = delete;
    CursorKept& operator=(const CursorKept&) = delete;

private:
    void ClearAndReturn() {
        // Moving back comes last, so whatever the clearing does to the cursor is undone.
        ClearLine(ctx_, 25);
        MoveCursor(ctx_, row_, column_);
    }

    Context& ctx_;
    int row_;
    int column_;
};

}  // namespace

bool CheckPrinter(Context& ctx) {
    Bell(ctx);
    CursorKept cursor(ctx);
    ClearLine(ctx, 25);
    Print(ctx, "       Check Printer, press ");
    PrintHighlighted(ctx, " ENTER ");
    Print(ctx, " or ");
    PrintHighlighted(ctx, " ESC ");
    Print(ctx, "  ");
    WaitKeyUpper(ctx);
    return ctx.keyIn != ctx.st.escKey;
}

bool AskForProperDiskette(Context& ctx) {
    Bell(ctx);
    CursorKept cursor(ctx);
    Bell(ctx);
    ClearLine(ctx, 25);
    Print(ctx, "Insert ");
    PrintHighlighted(ctx, " PROPER ");
    Print(ctx, " diskette into Drive");
    ShowPressEnter(ctx);
    WaitKey(ctx);
    return ctx.keyIn != ctx.st.escKey;
}

// The operation may run several times, so it must bear being started from its beginning after a
// run that failed partway.
bool UnderFileTrap(Context& ctx, int place, const std::function<void()>& operation) {
    for (;;) {
        try {
            operation();
            return true;
        } catch (const FileError& error) {
            if (error.Error() != ENOENT) {
                try {
                    CloseAll(ctx);
                } catch (const FileError&) {
                    // Every file is closed all the same; the failure that counts is the first.
                }
                ClearScreen(ctx);
                Print(ctx, "ERL in Line " + std::to_string(place));
                // The inner handler has ended by now, so this rethrows the operation's error, not
                // one from CloseAll.
                throw;
            }
        }
        if (!AskForProperDiskette(ctx)) return false;
    }
}

}  // namespace kestrel
