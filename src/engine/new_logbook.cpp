#include "engine/new_logbook.hpp"

#include "platform/clock.hpp"
#include "shared/all_or_nothing.hpp"
#include "shared/contact_date.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/key_index.hpp"
#include "shared/screen_layout.hpp"

namespace kestrel {

void WriteKeyHeader(Context& ctx) {
    RecordBuffer(ctx, kKeyFile).assign(kKeyFileFormat.RecordLength(), '\0');
    WriteRecord(ctx, kKeyFile, 1);
    SyncFile(ctx, kKeyFile);
}

// The default record comes last, so that a start cut short on the way finds the contact file
// still empty and begins again.
void StartNewContactFile(Context& ctx) {
    ctx.st.recordCount[kContactFile] = 1;
    ResetDeletedList(ctx);
    DeleteRecordFile(ctx, kKeyFile);
    OpenKeyFile(ctx);
    WriteKeyHeader(ctx);
    ctx.st.recordWork.assign(kRecordWorkLength, ' ');
    StartValues(ctx, 1, ctx.st.fieldCount);
    RecordBuffer(ctx, kContactFile) = ctx.st.recordWork;
    WriteRecord(ctx, kContactFile, 1);
    SyncFile(ctx, kContactFile);
}

void DateDefaultRecord(Context& ctx, bool newLogbook) {
    AllOrNothing operation(ctx);
    ReadRecord(ctx, kContactFile, 1);
    ctx.st.recordWork = RecordBuffer(ctx, kContactFile);
    PutField(ctx.st.recordWork, contact_record::kDate, ContactDateText(ctx.platform.clock.Today()));
    if (newLogbook) PutField(ctx.st.recordWork, contact_record::kQslMarks, "NN");
    RecordBuffer(ctx, kContactFile) = ctx.st.recordWork;
    WriteRecord(ctx, kContactFile, 1);
    operation.Commit();
}

void MakeNewLogbook(Context& ctx) {
    StartNewContactFile(ctx);
    DateDefaultRecord(ctx, true);
}

}  // namespace kestrel
