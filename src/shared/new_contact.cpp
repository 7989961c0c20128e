#include "shared/new_contact.hpp"

#include "platform/file_error.hpp"
#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/key_index.hpp"

namespace kestrel {

SaveOutcome SaveNewContact(Context& ctx) {
    Rollback rollback(ctx);
    try {
        rollback.KeepDeletedList();
        // The index links records up to its highest: a record above it is refused before
        // anything is written.
        if (!TakeRecordNumber(ctx, kKeyFileFormat.HighestLink())) {
            return {SaveOutcome::Status::LogbookFull, {}};
        }
        const double record = ctx.st.currentRecord[kContactFile];
        rollback.KeepContact(record);
        RecordBuffer(ctx, kContactFile) = ctx.st.recordWork;
        WriteRecord(ctx, kContactFile, record);
        SyncFile(ctx, kContactFile);
        const std::string key = CallKeyOf(ctx.st.recordWork);
        auto insert = [&] { IndexInsert(ctx, key, record); };
        if (auto undone = rollback.Index(insert, Rollback::OnDamage::Keep)) {
            return {SaveOutcome::Status::NotSaved, *undone};
        }
    } catch (const FileError& error) {
        return {SaveOutcome::Status::NotSaved, rollback.Fail(error.what())};
    }
    // A damaged index must not cost the operator the contact: the rebuild takes it in.
    if (ctx.keys.status == IndexStatus::Damaged) return {SaveOutcome::Status::Unindexed, {}};
    return {};
}

}  // namespace kestrel
