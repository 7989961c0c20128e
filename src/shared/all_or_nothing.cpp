#include "shared/all_or_nothing.hpp"

#include <algorithm>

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

void Rollback::KeepLength(int fileNumber) {
    std::uint64_t length = FileLength(ctx_, fileNumber);
    undo_.push_back([this, fileNumber, length] {
        CutFile(ctx_, fileNumber, length);
        return true;
    });
}

void Rollback::KeepContact(double record) {
    KeepLength(kContactFile);
    if (!HoldsRecord(ctx_, record)) return;
    ReadRecord(ctx_, kContactFile, record);
    std::string bytes = RecordBuffer(ctx_, kContactFile);
    undo_.push_back([this, record, bytes] {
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
    std::uint64_t length = FileLength(ctx_, kDeletedList);
    CloseFile(ctx_, kDeletedList);
    double countSlot = ctx_.st.recordCount[kContactFile];
    double currentSlot = ctx_.st.currentRecord[kContactFile];
    undo_.push_back([this, count, top, length, countSlot, currentSlot] {
        ctx_.st.recordCount[kContactFile] = countSlot;
        ctx_.st.currentRecord[kContactFile] = currentSlot;
        OpenDeletedList(ctx_);
        RecordBuffer(ctx_, kDeletedList) = count;
        WriteRecord(ctx_, kDeletedList, 1);
        RecordBuffer(ctx_, kDeletedList) = top;
        WriteRecord(ctx_, kDeletedList, 2);
        CutFile(ctx_, kDeletedList, std::max<std::uint64_t>(length, 2 * kDeletedListRecordLength));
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
    // The key file the operation works on, with its length before it.
    if (!IsFileOpen(ctx_, kKeyFile)) OpenKeyFile(ctx_);
    KeepLength(kKeyFile);
    indexInDoubt_ = true;
    operation();
    const IndexStatus status = ctx_.keys.status;
    if (status == IndexStatus::OutOfRange) {
        // Refused before anything was written: the index is as sound as it was.
        indexInDoubt_ = false;
        return Fail("This contact lies beyond what the index can hold: entries 1 to " +
                    std::to_string(ctx_.keys.format.HighestLink() - 1) + ".");
    }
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
