#include "shared/store_upkeep.hpp"

namespace kestrel {

MetEntry MeetStoreEntry(Context& ctx, RecordNumber record, std::string_view contact) {
    MetEntry met;
    StoreRead read = ReadFieldStore(ctx);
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

}  // namespace kestrel
