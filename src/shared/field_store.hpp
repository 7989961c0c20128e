#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.hpp"
#include "shared/context.hpp"

// The extension store of a logbook: for each contact, the fields an import brought that the
// contact record cannot hold (or holds cut short), kept as they were read. It lives beside the
// contact file under a name of Kestrel's own, and a logbook without such fields has none.
//
// All numbers little-endian, each checksum StoreChecksum of the bytes it follows:
//   a first block of kFieldStoreBlock bytes: "KESTRELF", version (4 bytes, 2), block length (4),
//   checksum (8), NUL bytes;
//   then the entries, one straight after the other, the file ending where the last one ends:
//     "KXFE", record number (4), fingerprint (8), length of the body (4), checksum of the
//     body (8), the body: number of fields (2), per field: name length (1), name, type
//     length (1), type indicator, value length (4), value; and the entry's whole length (4),
//     so that the end of the store leads to the start of its last entry.
// Entries are only ever appended; the last entry of a record number is the one that counts,
// and one without fields says the record has none any more. The fingerprint is the checksum of
// the contact's 255 bytes as the store last saw them: an entry whose record holds other bytes
// now (changed or deleted by a program that does not know the store) belongs to no contact.
// A store of another version (the first wrote every entry into blocks of its own) is met as a
// damaged one.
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

// The store's 64-bit checksum of bytes, and the fingerprint of a contact record's bytes (its
// checksum).
std::uint64_t StoreChecksum(std::string_view bytes);
std::uint64_t ContactFingerprint(std::string_view record);

// The fields as the body of an entry, and back (nothing when the bytes do not hold exactly
// fields); a field too long for the format raises std::invalid_argument.
std::string EncodeStoredFields(const std::vector<StoredField>& fields);
std::optional<std::vector<StoredField>> DecodeStoredFields(std::string_view body);
// Whether the body of an entry holds a field of that name (as written), without decoding it.
bool HoldsFieldNamed(std::string_view body, std::string_view name);

// The first block of a new store, and an entry as the bytes it takes. A field too long for
// the format (a name or type over 255 bytes, a value over 4 GiB, more than 65535 fields)
// raises std::invalid_argument.
std::string EncodeStoreHeader();
std::string EncodeStoreEntry(const StoreEntry& entry);

// The bytes of a store as its reading takes them: held in memory whole, or read from its file a
// window at a time (so that a large store costs little memory).
class StoreBytes {
public:
    StoreBytes() = default;
    explicit StoreBytes(std::string bytes);
    // The store at path, of length bytes, read in windows of about window bytes.
    StoreBytes(const std::filesystem::path& path, std::uint64_t length, std::size_t window);

    std::uint64_t Length() const { return length_; }
    // Reads from the file take window bytes when they follow close on a window read before, else
    // just those asked for; with a window of a megabyte or more, one window is kept, else a few.
    void SetWindow(std::size_t window);
    // The count bytes from at, all inside the store; good until the next call. A failure of the
    // file raises FileError.
    std::string_view At(std::uint64_t at, std::size_t count);
    const std::filesystem::path& Path() const { return path_; }

private:
    // The whole store, or windows read of its file: a few, so that walks through different
    // parts of the store at once (the threads of an export) each keep theirs.
    struct Window {
        std::uint64_t at = 0;
        std::string bytes;
        std::uint64_t used = 0;  // when it was last read from, to let go the longest unused
    };
    std::vector<Window> windows_;
    std::uint64_t uses_ = 0;
    std::uint64_t length_ = 0;
    std::size_t window_ = 0;
    std::filesystem::path path_;
    RecordFile file_;  // of one-byte records, when read from its file
};

// The bodies of a few entries, read ahead of their use (see StoreEntries::Bodies): they need
// the store no more, so that other threads may decode them.
class StoreBodies {
public:
    std::size_t Size() const { return places_.size(); }
    // The body of the i-th entry asked for; empty for none.
    std::string_view Body(std::size_t i) const;
    // Its fields, none for none; bytes that do not hold fields raise FileError.
    std::vector<StoredField> Fields(std::size_t i) const;

private:
    friend class StoreEntries;
    struct Place {
        std::size_t at = 0;
        std::size_t length = 0;
    };
    std::string bytes_;
    std::vector<Place> places_;
    std::filesystem::path path_;
};

// The entries of a store that count, held compactly: the last entry of each record number by
// record and where it lies; its fingerprint and fields are read and decoded only when asked for.
class StoreEntries {
public:
    struct Entry {
        std::uint32_t record = 0;
        std::uint32_t length = 0;  // of the body
        std::uint32_t at = 0;      // where the entry starts in the store
        bool HasFields() const { return length > 2; }
    };

    StoreEntries() = default;
    StoreEntries(std::vector<Entry> entries, StoreBytes bytes);

    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    const std::vector<Entry>& All() const { return entries_; }
    const Entry* Find(std::uint64_t record) const;
    // The fields of the entry of record, none when it has none. A failure of the file, or a store
    // that no longer holds the entry where it was read, raises FileError.
    std::vector<StoredField> Fields(std::uint64_t record) const;
    std::vector<StoredField> Fields(const Entry& entry) const;
    // The fingerprint of the contact bytes the entry is tied to (raises as Fields does).
    std::uint64_t Fingerprint(const Entry& entry) const;
    // The entry's bytes as the store holds them, from its head to its end.
    std::string_view Bytes(const Entry& entry) const;
    // The bodies of entries (each of this store, or null for none), read in the order they lie
    // in the store, entries close together by one read (raises as Fields does).
    StoreBodies Bodies(std::span<const Entry* const> entries) const;
    // Only the entries for which keep(entry) holds.
    void KeepOnly(const std::function<bool(const Entry&)>& keep);

private:
    std::vector<Entry> entries_;
    mutable StoreBytes bytes_;
};

// What a store's bytes hold: the last entry of each record number, or why they are damaged.
struct StoreScan {
    StoreEntries entries;
    std::optional<std::string> damage;  // what is wrong, when the bytes are not a sound store
};
// Every entry's framing and body is checked; with only, the body of that record's entries
// alone, the others' start and length, so that one contact's entry is found at little cost.
StoreScan ScanFieldStore(StoreBytes bytes, std::optional<std::uint64_t> only = std::nullopt);

// The same, every entry that counts decoded: for a store of a few entries.
struct StoreContents {
    std::map<std::uint64_t, StoreEntry> entries;
    std::optional<std::string> damage;
};
StoreContents DecodeFieldStore(std::string_view bytes,
                               std::optional<std::uint64_t> only = std::nullopt);

// The store of the logbook whose contact file ctx has open.
std::filesystem::path FieldStorePath(const Context& ctx);

// The bytes of contact record n, nothing past the end of the contact file.
using ContactBytes = std::function<std::optional<std::string_view>(std::uint64_t record)>;

// The extension fields of the open logbook by record number, and what was met on the way.
struct FieldStoreLoad {
    StoreEntries entries;  // with fields, tied to their contacts as they stand
    // Entries dropped because their contact was changed or deleted without the store, by record.
    std::vector<std::uint64_t> dropped;
    // A damaged store: what was wrong and the name it was set aside under. The contacts are
    // untouched; their extension fields are then none.
    std::optional<std::string> damage;
    std::string setAsideAs;
};
// The entries with fields of entries whose contacts still hold the bytes they were stored with,
// the others dropped.
FieldStoreLoad TieStoreEntries(StoreEntries entries, const ContactBytes& record);

// The store of the open logbook as its bytes hold them (none when it has none), read from its
// file a window at a time, with only those of that record checked whole (ScanFieldStore); a
// damaged one is set aside, under the name given. A failure of the files raises FileError.
struct StoreRead {
    StoreScan scan;
    std::string setAsideAs;
};
StoreRead ReadFieldStore(Context& ctx, std::optional<std::uint64_t> only = std::nullopt);

// A quick look at the store of the open logbook, as its start takes one: its first block and the
// heads of its first and last entries, no entry's body; a damaged one is set aside, under the
// name given. No store, or an empty one, costs no read. A failure of the files raises FileError.
StoreRead GlanceAtFieldStore(Context& ctx);

// Reads the store of the open logbook and ties it to its contacts, as record gives them (without
// it, as the contact file holds them); an empty file is none, a damaged one is set aside. A
// failure of the files raises FileError.
FieldStoreLoad LoadFieldStore(Context& ctx, const ContactBytes& record);
FieldStoreLoad LoadFieldStore(Context& ctx);

// Inside an operation (shared/all_or_nothing): appends to the store the entry of record, whose
// contact bytes will be contactRecord once the operation commits, so that the store is written
// in the same operation as the contact. No fields and no store yet writes nothing.
void HoldStoreEntry(Context& ctx, std::uint64_t record, std::string_view contactRecord,
                    const std::vector<StoredField>& fields);

}  // namespace kestrel
