#include "shared/new_contact.hpp"

#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/key_index.hpp"

namespace kestrel {

SaveOutcome AddNewContact(Context& ctx) {
    // The wide index links records up to its highest: a record above it is refused before
    // anything is written.
    if (!TakeRecordNumber(ctx, MostIndexedRecords())) return SaveOutcome::LogbookFull;
    const RecordNumber record = RecordNumberOf(ctx.st.currentRecord[kContactFile]);
    RecordBuffer(ctx, kContactFile) = ctx.st.recordWork;
    WriteRecord(ctx, kContactFile, record);
    const bool narrow = IsFileOpen(ctx, kKeyFile) && !ctx.keys.format.wide;
    const IndexStatus linked = IndexInsert(ctx, CallKeyOf(ctx.st.recordWork), record);
    // A damaged index must not cost the operator the contact: the rebuild takes it in.
    if (linked == IndexStatus::Damaged) return SaveOutcome::Unindexed;
    return narrow && ctx.keys.format.wide ? SaveOutcome::SavedWidened : SaveOutcome::Saved;
}

}  // namespace kestrel
