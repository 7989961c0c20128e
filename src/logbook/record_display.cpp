#include "logbook/record_display.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "logbook/logbook.hpp"
#include "shared/data_files.hpp"
#include "shared/form.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

// The entry number stands right-aligned in columns 46 to 51: up to five digits it stands where
// it always has, from column 47 with the blank column 46 before it; six reach column 46.
constexpr int kEntryColumn = 46;
constexpr std::size_t kEntryPlaces = 6;

}  // namespace

void ShowRecord(Context& ctx, RecordNumber record) {
    const RecordNumber count = ContactCount(ctx);
    RecordNumber current = record == 0 ? 1 : record;
    if (current < 1 || current > count) current = count;
    SetCurrentContact(ctx, current);
    ReadRecord(ctx, kContactFile, current);
    ctx.st.recordWork = RecordBuffer(ctx, kContactFile);
    ctx.form.first = 1;
    ctx.form.last = ctx.st.fieldCount;
    ShowFields(ctx);
    MoveCursor(ctx, 1, 35);
    if (current == 1) {
        PrintHighlighted(ctx, " DEFAULT ");
    } else {
        Print(ctx, std::string(9, ' '));
    }
    ShowEntryNumber(ctx);
}

RecordNumber RecordToShowOf(double saved) {
    if (!std::isfinite(saved) || saved < 0 || std::trunc(saved) != saved) return 0;
    return RecordNumberOf(std::min(saved, static_cast<double>(kMaxFileBytes)));
}

void ShowEntryNumber(Context& ctx) {
    std::string entry = EntryText(CurrentContact(ctx));
    if (entry.size() < kEntryPlaces) entry.insert(0, kEntryPlaces - entry.size(), ' ');
    PrintAt(ctx, 1, kEntryColumn, entry);
}

std::string EntryText(RecordNumber record) {
    return std::to_string(record - 1);
}

}  // namespace kestrel
