#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/context.hpp"

// The extension store of a logbook: for each contact, the fields an import brought that the
// contact record cannot hold (or holds cut short), kept as they were read. It lives beside the
// contact file under a name of Kestrel's own, and a logbook without such fields has none.
//
// The file is a run of blocks of kFieldStoreBlock bytes, all numbers little-endian, each
// checksum the 64-bit FNV-1a of the bytes it follows:
//   block 1: "KESTRELF", version (4 bytes, 1), block length (4), checksum (8), NUL bytes;
//   then entries, each starting a block and padded with NUL bytes to the end of its last one:
//     "KXFE", record number (4), fingerprint (8), length of the body (4), checksum of the
//     body (8), and the body: number of fields (2), per field: name length (1), name, type
//     length (1), type indicator, value length (4), value.
// Entries are only ever appended; the last entry of a record number is the one that counts,
// and one without fields says the record has none any more. The fingerprint is the checksum of
// the contact's 255 bytes as the store last saw them: an entry whose record holds other bytes
// now (changed or deleted by a program that does not know the store) belongs to no contact.
namespace kestrel {

inline constexpr std::string_view kFieldStoreName = "kestrel-fields";
inline constexpr std::size_t kFieldStoreBlock = 512;
// A damaged store is renamed to this name (with ".2", ".3" ... after it when taken).
inline constexpr std::string_view kDamagedStoreSuffix = ".damaged";

// One field as read: its name as written, its type indicator ("" when it had none), its value.
struct StoredField {
    std::string name;
    std::string type;
    std::string value;
    friend bool operator==(const StoredField&, const StoredField&) = default;
};

struct StoreEntry {
    std::uint64_t record = 0;
    std::uint64_t fingerprint = 0;
    std::vector<StoredField> fields;
    friend bool operator==(const StoreEntry&, const StoreEntry&) = default;
};

// The fingerprint of a contact record's bytes.
std::uint64_t ContactFingerprint(std::string_view record);

// The fields as the body of an entry, and back (nothing when the bytes do not hold exactly
// fields); a field too long for the format raises std::invalid_argument.
std::string EncodeStoredFields(const std::vector<StoredField>& fields);
std::optional<std::vector<StoredField>> DecodeStoredFields(std::string_view body);

// The first block of a new store, and an entry as the blocks it takes. A field too long for
// the format (a name or type over 255 bytes, a value over 4 GiB, more than 65535 fields)
// raises std::invalid_argument.
std::string EncodeStoreHeader();
std::string EncodeStoreEntry(const StoreEntry& entry);

// What a store's bytes hold: the last entry of each record number, or why they are damaged.
struct StoreContents {
    std::map<std::uint64_t, StoreEntry> entries;
    std::optional<std::string> damage;  // what is wrong, when the bytes are not a sound store
};
// With only, the entries of that record alone: the others are checked for their start and
// length, not their bodies, so that one contact's entry is found in a large store at little cost.
StoreContents DecodeFieldStore(std::string_view bytes,
                               std::optional<std::uint64_t> only = std::nullopt);

// The store of the logbook whose contact file ctx has open.
std::filesystem::path FieldStorePath(const Context& ctx);

// The extension fields of the open logbook by record number, and what was met on the way.
struct FieldStoreLoad {
    std::map<std::uint64_t, std::vector<StoredField>> fields;
    // Entries dropped because their contact was changed or deleted without the store, by record.
    std::vector<std::uint64_t> dropped;
    // A damaged store: what was wrong and the name it was set aside under. The contacts are
    // untouched; their extension fields are then none.
    std::optional<std::string> damage;
    std::string setAsideAs;
};
// The fields of the entries of contents whose contacts still hold the bytes they were stored
// with, the others dropped: record(n) gives the bytes of record n, nothing past the end of the
// contact file.
FieldStoreLoad TieStoreEntries(
    StoreContents contents,
    const std::function<std::optional<std::string>(std::uint64_t record)>& record);

// The entries of the store of the open logbook as its bytes hold them (none when it has none),
// with only those of that record (DecodeFieldStore); a damaged one is set aside, under the name
// given. A failure of the files raises FileError.
struct StoreRead {
    StoreContents contents;
    std::string setAsideAs;
};
StoreRead ReadFieldStore(Context& ctx, std::optional<std::uint64_t> only = std::nullopt);

// A quick look at the store of the open logbook, as its start takes one: its first block, the
// head of its first entry and that it is whole blocks, no entry's body; a damaged one is set
// aside, under the name given. No store, or an empty one, costs no read. A failure of the files
// raises FileError.
StoreRead GlanceAtFieldStore(Context& ctx);

// Reads the store of the open logbook; an empty file is none, a damaged one is set aside. A failure
// of the files raises FileError.
FieldStoreLoad LoadFieldStore(Context& ctx);

// Inside an operation (shared/all_or_nothing): appends to the store the entry of record, whose
// contact bytes will be contactRecord once the operation commits, so that the store is written
// in the same operation as the contact. No fields and no store yet writes nothing.
void HoldStoreEntry(Context& ctx, std::uint64_t record, std::string_view contactRecord,
                    const std::vector<StoredField>& fields);

}  // namespace kestrel
