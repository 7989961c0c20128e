#include "menu/kwhub.hpp"

#include <cmath>
#include <optional>

#include "menu/choice_input.hpp"
#include "menu/menu_table.hpp"
#include "platform/clock.hpp"
#include "platform/exit_status.hpp"
#include "shared/data_files.hpp"
#include "shared/key_index.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kTitle = "----->    KESTREL   Main Menu     <------";
constexpr int kFirstMenuRow = 5;
constexpr int kMenuColumn = 15;

// Column at which text of the given length stands centred, five columns to the left.
int CentredColumn(std::size_t length) {
    return (80 - static_cast<int>(length)) / 2 - 5;
}

// Opens (and so creates) the contact file, its key file and the county file, and counts the
// county records for the programs that walk that file later. The selectors are left on the
// contact key file and the county file.
void OpenMenuFiles(Context& ctx) {
    CloseAll(ctx);
    OpenDataFile(ctx, kContactFile);
    ctx.st.keyFileSelector = kContactFile;
    OpenKeyFile(ctx);
    OpenDataFile(ctx, kCountyFile);
    CountRecords(ctx, kCountyFile);
    ctx.st.fileSelector = kCountyFile;
}

void ShowMenu(Context& ctx) {
    ClearScreen(ctx);
    PrintAt(ctx, 1, CentredColumn(kTitle.size()), kTitle);
    std::string today = CivilDateText(ctx.platform.clock.Today());
    PrintAt(ctx, 3, CentredColumn(today.size()), today);
    int row = kFirstMenuRow;
    for (const MenuRow& line : kMenuTable) {
        if (line.code == kEndCode) break;
        MoveCursor(ctx, row++, kMenuColumn);
        Print(ctx, line.code);
        Print(ctx, "   ");
        Print(ctx, line.description);
    }
}

// The exit keys on line 25, and the question on line 23 with the cursor at its input field.
void ShowPrompt(Context& ctx) {
    ClearLine(ctx, 25);
    MoveCursor(ctx, 25, kMenuColumn);
    Print(ctx, "or press ");
    PrintHighlighted(ctx, ctx.st.escKeyLabel);
    Print(ctx, " or ");
    PrintHighlighted(ctx, " QU ");
    Print(ctx, " to EXIT/QUIT ");
    ClearLine(ctx, 23);
    Print(ctx, "          Type the 2 letters representing your choice : ");
}

// The row's numbers go into the block and control to its program; when that program is not
// part of the suite, a notice instead, nothing to hand over, and the caller shows the menu again.
std::optional<Transfer> StartRow(Context& ctx, const MenuRow& row) {
    ctx.st.actionCode = row.actionCode;
    ctx.st.secondNumber = row.secondNumber;
    ctx.st.thirdNumber = row.thirdNumber;
    ctx.st.sortMode = row.sortMode;
    ClearLine(ctx, 23);
    ClearLine(ctx, 25);
    // "Loading " and the description stand about centred; a half column rounds up.
    double column = (72.0 - static_cast<double>(row.description.size())) / 2;
    MoveCursor(ctx, 25, static_cast<int>(std::lround(column)));
    Print(ctx, "Loading ");
    Print(ctx, row.description);
    if (ctx.CanStart(ctx.st.programPath + std::string(row.program))) {
        return HandOver(ctx.st, row.program);
    }
    ClearLine(ctx, 25);
    Bell(ctx);
    Print(ctx, std::string(row.code) + " is not available: " + std::string(row.program) +
                   " is not part of Kestrel");
    ShowPressEnter(ctx);
    WaitKey(ctx);
    return std::nullopt;
}

Transfer SayGoodbye(Context& ctx) {
    ClearScreen(ctx);
    Print(ctx, "73's from ");
    PrintHighlighted(ctx, " XQ0Z's Logbook ");
    CloseAll(ctx);
    return EndRun(exit_status::kOk);
}

}  // namespace

Transfer KwhubMain(Context& ctx) {
    if (IsColdStart(ctx.st)) return StartAfresh("kwstart");
    // Data on drive A: are left alone, so the menu runs without the data diskette in the drive.
    if (ctx.st.dataPath != "A:") OpenMenuFiles(ctx);
    for (;;) {
        ShowMenu(ctx);
        ShowPrompt(ctx);
        std::string choice = ReadChoice(ctx);
        if (ctx.keyIn == ctx.st.escKey || choice == "QU") return SayGoodbye(ctx);
        if (choice == kBlankChoice) continue;
        if (const MenuRow* row = FindMenuRow(choice)) {
            if (std::optional<Transfer> transfer = StartRow(ctx, *row)) return *transfer;
        }
    }
}

}  // namespace kestrel
