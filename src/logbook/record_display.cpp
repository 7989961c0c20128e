#include "logbook/record_display.hpp"

#include <string>

#include "logbook/logbook.hpp"
#include "shared/data_files.hpp"
#include "shared/form.hpp"
#include "shared/screen.hpp"

namespace kestrel {

void ShowRecord(Context& ctx, double record) {
    double& current = CurrentContact(ctx);
    const double count = ContactCount(ctx);
    current = record == 0 ? 1 : record;
    if (!WholeNumber(current, 1, static_cast<std::uint64_t>(count))) current = count;
    ReadRecord(ctx, kContactFile, RecordNumberOf(current));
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

void ShowEntryNumber(Context& ctx) {
    std::string entry = EntryText(CurrentContact(ctx));
    if (entry.size() < 5) entry.insert(0, 5 - entry.size(), ' ');
    PrintAt(ctx, 1, 47, entry);
}

std::string EntryText(double record) {
    return std::to_string(static_cast<long long>(record) - 1);
}

}  // namespace kestrel
