#include "shared/new_contact.hpp"

#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/key_index.hpp"

namespace kestrel {

SaveOutcome AddNewContact(Context& ctx) {
    // The index links records up to its highest: a record above it is refused before anything
    // is written.
    if (!TakeRecordNumber(ctx, ctx.keys.format.HighestLink())) return SaveOutcome::LogbookFull;
    const RecordNumber record = RecordNumberOf(ctx.st.currentRecord[kContactFile]);
    RecordBuffer(ctx, kContactFile) = ctx.st.recordWork;
    WriteRecord(ctx, kContactFile, record);
    const IndexStatus linked = IndexInsert(ctx, CallKeyOf(ctx.st.recordWork), record);
    // A damaged index must not cost the operator the contact: the rebuild takes it in.
    return linked == IndexStatus::Damaged ? SaveOutcome::Unindexed : SaveOutcome::Saved;
}

}  // namespace kestrel
