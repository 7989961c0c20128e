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
    if (read.contents.damage) {
        met.damage = std::move(read.contents.damage);
        met.setAsideAs = std::move(read.setAsideAs);
        return met;
    }
    const auto found = read.contents.entries.find(static_cast<std::uint64_t>(record));
    if (found == read.contents.entries.end() || found->second.fields.empty()) return met;
    if (found->second.fingerprint == ContactFingerprint(contact))
        met.fields = std::move(found->second.fields);
    else
        met.dropped = true;
    return met;
}

void KeepStoreEntry(Context& ctx, RecordNumber record, const MetEntry& met, std::string_view after,
                    bool keep) {
    if (!met.fields && !met.dropped) return;
    HoldStoreEntry(ctx, static_cast<std::uint64_t>(record), after,
                   keep && met.fields ? *met.fields : std::vector<StoredField>{});
}

std::string MetEntryNote(const MetEntry& met, RecordNumber record) {
    if (met.damage) return "The extension store was damaged: it is kept as " + met.setAsideAs + ".";
    if (met.dropped) {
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
    if (read.contents.damage) {
        tidying.damage = std::move(read.contents.damage);
        tidying.setAsideAs = std::move(read.setAsideAs);
        return tidying;
    }
    if (read.contents.entries.empty()) return tidying;
    const std::filesystem::path path = FieldStorePath(ctx);
    std::error_code error;
    const std::uint64_t length = std::filesystem::file_size(path, error);
    if (error) throw FileError(path, "cannot read the length of", error.value());
    const std::uint64_t records = FileLength(ctx, kContactFile) / contact_record::kLength;
    std::string contacts;
    ReadRecords(ctx, kContactFile, 1, static_cast<std::size_t>(records), contacts);
    const FieldStoreLoad load =
        TieStoreEntries(std::move(read.contents), [&](std::uint64_t number) {
            return number >= 1 && number <= records
                       ? std::optional<std::string>(contacts.substr(
                             (number - 1) * contact_record::kLength, contact_record::kLength))
                       : std::nullopt;
        });
    tidying.dropped = load.dropped.size();
    std::string sound = EncodeStoreHeader();
    for (const auto& [number, fields] : load.fields) {
        const std::string contact =
            contacts.substr((number - 1) * contact_record::kLength, contact_record::kLength);
        sound += EncodeStoreEntry({number, ContactFingerprint(contact), fields});
    }
    if (tidying.dropped == 0 && 2 * sound.size() > length) return tidying;
    tidying.rewritten = true;
    if (load.fields.empty()) {
        std::filesystem::remove(path, error);
        if (error) throw FileError(path, "cannot remove", error.value());
        return tidying;
    }
    const Replaced replaced = ReplaceFile(path, sound);
    if (!replaced.Durable()) tidying.notice = replaced.Notice();
    return tidying;
}

}  // namespace kestrel
