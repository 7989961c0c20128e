/*
 * Carries a contact's extension fields through a change or delete, and clears the whole store of
 * stale entries. For one contact, MeetStoreEntry runs before the command's operation, while the
 * old bytes are still at hand, and its MetEntry goes to KeepStoreEntry inside it. For the whole
 * store, TidyFieldStore checks the entries against the contact file, then rewrites or removes the
 * store where needed. Damage ends either path early, and a note function words the result for the
 * operator.
 */
#include "shared/store_upkeep.hpp"

#include <filesystem>
#include <system_error>

#include "platform/file_error.hpp"
#include "platform/file_replace.hpp"
#include "shared/data_files.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

MetEntry MeetStoreEntry(Context& ctx, RecordNumber record, std::string_view contact) {
    MetEntry met;
    StoreRead read = ReadFieldStore(ctx, static_cast<std::uint64_t>(record));
    if (read.scan.damage) {
        met.damage = std::move(read.scan.damage);
        met.setAsideAs = std::move(read.setAsideAs);
        return met;
    }
    const StoreEntries::Entry* found = read.scan.entries.Find(static_cast<std::uint64_t>(record));
    // An entry without fields counts as none: fields and dropped both stay unset, which
    // KeepStoreEntry takes as nothing to write.
    if (found == nullptr || !found->HasFields()) return met;
    if (read.scan.entries.Fingerprint(*found) == ContactFingerprint(contact))
        met.fields = read.scan.entries.Fields(*found);
    else
        met.dropped = true;
    return met;
}

void KeepStoreEntry(Context& ctx, RecordNumber record, const MetEntry& met, std::string_view after,
                    bool keep) {
    // Damage leaves both unset too, so a store just set aside gets no entry here.
    if (!met.fields && !met.dropped) return;
    // The empty list serves a delete (keep false) as well as a dropped entry, whose fields were
    // never copied into met.
    HoldStoreEntry(ctx, static_cast<std::uint64_t>(record), after,
                   keep && met.fields ? *met.fields : std::vector<StoredField>{});
}

std::string MetEntryNote(const MetEntry& met, RecordNumber record) {
    if (met.damage) return "The extension store was damaged: it is kept as " + met.setAsideAs + ".";
    if (met.dropped) {
        // The entry number told is one below the record number: record 5 is entry 4.
        return "Extension fields of entry " + std::to_string(record - 1) +
               " dropped: it was changed elsewhere.";
    }
    return {};
}

std::string TidyingNote(const StoreTidying& tidying) {
    if (tidying.damage)
        return "The extension store was damaged: it is kept as " + tidying.setAsideAs + ".";
    std::string note;
    if (tidying.dropped > 0) {
        note = "Extension fields of " + std::to_string(tidying.dropped) +
               (tidying.dropped == 1 ? " entry" : " entries") + " changed elsewhere were dropped.";
    }
    if (!tidying.notice.empty()) note += (note.empty() ? "" : " ") + tidying.notice;
    return note;
}

StoreTidying TidyFieldStore(Context& ctx) {
    StoreTidying tidying;
    if (!IsFileOpen(ctx, kContactFile)) OpenDataFile(ctx, kContactFile);
    StoreRead read = ReadFieldStore(ctx);
    if (read.scan.damage) {
        tidying.damage = std::move(read.scan.damage);
        tidying.setAsideAs = std::move(read.setAsideAs);
        return tidying;
    }
    if (read.scan.entries.Empty()) return tidying;
    const std::filesystem::path path = FieldStorePath(ctx);
    std::error_code error;
    const std::uint64_t bytes = std::filesystem::file_size(path, error);
    // On an error file_size gives the largest value of its type, so bytes must not be used before
    // this check.
    if (error) throw FileError(path, "cannot read the length of", error.value());
    // The entries come by record number, so the contacts are read along with them a block at a
    // time.
    const std::uint64_t records = FileLength(ctx, kContactFile) / contact_record::kLength;
    std::string block;
    std::uint64_t blockFirst = 0;
    std::uint64_t blockCount = 0;
    constexpr std::uint64_t kBlockRecords = 256;
    // The lambda serves one record out of block and reads again only when number falls outside it.
    // With 600 records, number 300 can load 300 to 555, and number 590 then loads the last 11 (600
    // - 590 + 1). The view returned points into block, so the next read ends its use.
    const FieldStoreLoad load = TieStoreEntries(
        std::move(read.scan.entries), [&](std::uint64_t number) -> std::optional<std::string_view> {
            if (number < 1 || number > records) return std::nullopt;
            if (number < blockFirst || number >= blockFirst + blockCount) {
                blockFirst = number;
                blockCount = std::min(kBlockRecords, records - number + 1);
                ReadRecords(ctx, kContactFile, blockFirst, static_cast<std::size_t>(blockCount),
                            block);
            }
            return std::string_view(block).substr((number - blockFirst) * contact_record::kLength,
                                                  contact_record::kLength);
        });
    tidying.dropped = load.dropped.size();
    // The entries kept are tied to the bytes their contacts hold, so they are kept as they are.
    std::string sound = EncodeStoreHeader();
    for (const StoreEntries::Entry& entry : load.entries.All())
        sound += load.entries.Bytes(entry);
    // Written anew when that frees half the bytes of its entries or more.
    if (tidying.dropped == 0 && 2 * (sound.size() - kFieldStoreBlock) > bytes - kFieldStoreBlock)
        return tidying;
    // The header block is taken off both sizes: with 1000 bytes of entries and none dropped, 501
    // bytes kept return above, 500 come here.
    tidying.rewritten = true;
    if (load.entries.Empty()) {
        std::filesystem::remove(path, error);
        if (error) throw FileError(path, "cannot remove", error.value());
        return tidying;
    }
    const Replaced replaced = ReplaceFile(path, sound);
    if (!replaced.Durable()) tidying.notice = replaced.Notice();
    return tidying;
}

}  // namespace kestrel
