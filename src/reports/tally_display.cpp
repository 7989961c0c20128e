#include "reports/tally_display.hpp"

#include <algorithm>
#include <array>

#include "reports/report_numbers.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

constexpr std::array<int, 3> kColumnStarts = {1, 28, 55};
constexpr int kHeaderRow = 1;
constexpr int kFirstEntryRow = 3;
constexpr int kLastEntryRow = 22;
constexpr std::string_view kColumnHeader = "TOTAL QSNT QREC  STATE    ";
constexpr std::size_t kNameShown = 8;
// An entry's line ends at least one blank before the next column starts.
constexpr std::size_t kEntryLineRoom = 26;
// From the last entry shown back to the first entry of the page that Up shows.
constexpr int kUpStep = 119;
constexpr int kPressEnterLength = 17;  // ", press ", " ENTER " and two blanks
constexpr int kLineRoom = 79;

void ShowColumnHeader(Context& ctx, int column) {
    PrintAt(ctx, kHeaderRow, kColumnStarts[static_cast<std::size_t>(column)], kColumnHeader);
}

// Waits for the key after a page or the totals line: true for Up.
bool WaitForUp(Context& ctx) {
    ShowPressEnter(ctx);
    WaitKey(ctx);
    return ctx.keyIn == ctx.st.upKey;
}

bool AskToContinue(Context& ctx) {
    ClearLine(ctx, 25);
    Print(ctx, std::string(20, ' ') + "To continue");
    return WaitForUp(ctx);
}

bool ShowTotals(Context& ctx, const TallyEntry& totals) {
    ClearLine(ctx, 25);
    Print(ctx, TallyTotalsLine(totals));
    return WaitForUp(ctx);
}

}  // namespace

std::string TallyEntryLine(const TallyEntry& entry) {
    std::string line;
    line.reserve(kEntryLineRoom);
    for (int count : {entry.total, entry.sent, entry.received})
        line.append(" ").append(NumberInField(count, 4));
    line.append("  ");
    std::size_t room = kEntryLineRoom > line.size() ? kEntryLineRoom - line.size() : 0;
    return line.append(entry.name, 0, std::min(kNameShown, room));
}

std::string TallyTotalsLine(const TallyEntry& totals) {
    auto line = [&totals](std::string_view gap) {
        return "Total = " + NumberInField(totals.total, 5) + std::string(gap) +
               "Total Sent = " + NumberInField(totals.sent, 5) + std::string(gap) +
               "Total Received = " + NumberInField(totals.received, 5) + " ";
    };
    std::string wide = line("   ");
    if (static_cast<int>(wide.size()) + kPressEnterLength <= kLineRoom) return wide;
    return line(" ");
}

// A page shows entries from next on, column by column; a column's header stands above it
// from the moment it begins, so a page that begins after the last entry shows one header.
// When all three columns are full the operator is asked to continue. Up, there or at the
// totals line, shows the page that begins kUpStep entries before the last one shown.
void ShowTallyPages(Context& ctx, const TallyTable& table) {
    int next = 1;
    int lastShown = 0;
    for (;;) {
        ClearScreen(ctx);
        int column = 0;
        int row = kFirstEntryRow;
        ShowColumnHeader(ctx, column);
        bool pageFull = false;
        while (next <= table.Size() && !pageFull) {
            PrintAt(ctx, row, kColumnStarts[static_cast<std::size_t>(column)],
                    TallyEntryLine(table.Entry(next)));
            lastShown = next++;
            if (++row <= kLastEntryRow) continue;
            row = kFirstEntryRow;
            pageFull = ++column == static_cast<int>(kColumnStarts.size());
            if (!pageFull) ShowColumnHeader(ctx, column);
        }
        bool up = pageFull ? AskToContinue(ctx) : ShowTotals(ctx, table.Entry(0));
        if (up) {
            next = std::max(1, lastShown - kUpStep);
        } else if (!pageFull) {
            return;
        }
    }
}

}  // namespace kestrel
