#include "logbook/store_notice.hpp"

#include "shared/screen.hpp"

namespace kestrel {

void TellStoreNote(Context& ctx, const MetEntry& met, RecordNumber record) {
    const std::string note = MetEntryNote(met, record);
    if (note.empty()) return;
    ClearLine(ctx, 25);
    Bell(ctx);
    Print(ctx, note);
    WaitKey(ctx);
    ClearLine(ctx, 25);
}

}  // namespace kestrel
