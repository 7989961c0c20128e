#include "shared/all_or_nothing.hpp"

#include "platform/file_error.hpp"
#include "shared/data_files.hpp"
#include "shared/deleted_list.hpp"
#include "shared/key_index.hpp"

namespace kestrel {

namespace {

bool HoldsRecord(const Context& ctx, double record) {
    return static_cast<double>(FileLength(ctx, kContactFile)) >=
           record * static_cast<double>(contact_record::kLength);
}

}  // namespace

void Rollback::KeepContact(double record) {
    ReadRecord(ctx_, kContactFile, HoldsRecord(ctx_, record) ? record : 1);
    std::string bytes = RecordBuffer(ctx_, kContactFile);
    undo_.push_back([this, record, bytes] {
        if (!HoldsRecord(ctx_, record)) return true;
        ReadRecord(ctx_, kContactFile, record);
        if (RecordBuffer(ctx_, kContactFile) == bytes) return true;
        RecordBuffer(ctx_, kContactFile) = bytes;
        WriteRecord(ctx_, kContactFile, record);
        SyncFile(ctx_, kContactFile);
        return true;
    });
}

void Rollback::KeepDeletedList() {
    OpenDeletedList(ctx_);
    ReadRecord(ctx_, kDeletedList, 1);
    std::string count = RecordBuffer(ctx_, kDeletedList);
    ReadRecord(ctx_, kDeletedList, 2);
    std::string top = RecordBuffer(ctx_, kDeletedList);
    CloseFile(ctx_, kDeletedList);
    double countSlot = ctx_.st.recordCount[kContactFile];
    double currentSlot = ctx_.st.currentRecord[kContactFile];
    undo_.push_back([this, count, top, countSlot, currentSlot] {
        ctx_.st.recordCount[kContactFile] = countSlot;
        ctx_.st.currentRecord[kContactFile] = currentSlot;
        OpenDeletedList(ctx_);
        RecordBuffer(ctx_, kDeletedList) = count;
        WriteRecord(ctx_, kDeletedList, 1);
        RecordBuffer(ctx_, kDeletedList) = top;
        WriteRecord(ctx_, kDeletedList, 2);
        SyncFile(ctx_, kDeletedList);
        CloseFile(ctx_, kDeletedList);
        return true;
    });
}

void Rollback::LinkAgain(double record, std::string key) {
    undo_.push_back([this, record, key] {
        IndexInsert(ctx_, key, record);
        return ctx_.keys.status == IndexStatus::Ok;
    });
}

std::optional<Undone> Rollback::Index(const std::function<void()>& operation, OnDamage onDamage) {
    indexInDoubt_ = true;
    operation();
    const IndexStatus status = ctx_.keys.status;
    if (status != IndexStatus::Ok &&
        !(status == IndexStatus::Damaged && onDamage == OnDamage::Keep)) {
        return Fail("The index of the logbook is damaged.");
    }
    indexInDoubt_ = false;
    return std::nullopt;
}

Undone Rollback::Fail(std::string_view reason) {
    Undone undone{std::string(reason), true, indexInDoubt_};
    for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) {
        try {
            undone.complete = (*step)() && undone.complete;
        } catch (const FileError&) {
            undone.complete = false;
        }
    }
    undo_.clear();
    return undone;
}

}  // namespace kestrel
