#include "shared/field_store.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/file_error.hpp"
#include "platform/record_file.hpp"
#include "shared/data_files.hpp"

namespace kestrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStoreMagic = "KESTRELF";
constexpr std::string_view kEntryMagic = "KXFE";
constexpr std::uint32_t kStoreVersion = 2;
constexpr std::size_t kHeaderBytes = 8 + 4 + 4;
constexpr std::size_t kEntryHeadBytes = 4 + 4 + 8 + 4 + 8;
constexpr std::size_t kEntryTailBytes = 4;  // the entry's whole length, after its body

void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t Get(std::string_view bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// A scan reads the store's file in windows of this many bytes; a body asked for later is read
// with a window of kBodyWindow after it when it lies just past one read before, else alone.
constexpr std::size_t kScanWindow = std::size_t{1} << 20;
constexpr std::size_t kBodyWindow = std::size_t{1} << 16;
constexpr std::size_t kBodyWindows = 8;
// Bytes that start this close after a window are read as a walk on through the store.
constexpr std::uint64_t kNearBytes = 4096;
// Entries are found by 32-bit offsets; no store Kestrel writes comes near it (the journal covers
// a store of half a gigabyte).
constexpr std::uint64_t kMostStoreBytes = 0xFFFFFFFF;

// The checksum of the store's header, bodies and fingerprints: taken a word of eight bytes at a
// time, little-endian, each mixed in by a multiplication and a shift; the last filled out with
// NULs, and the length after it. Quick over the megabytes of a large logbook's contacts, and any
// change of the bytes of one word changes it.
std::uint64_t Mixed(std::uint64_t hash) {
    hash *= 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 32);
}

}  // namespace

std::uint64_t StoreChecksum(std::string_view bytes) {
    static_assert(std::endian::native == std::endian::little, "words are read little-endian");
    std::uint64_t hash = 0x6B65737472656C46ull;
    std::size_t at = 0;
    for (; bytes.size() - at >= 8; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = Mixed(hash ^ word);
    }
    if (at < bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, bytes.size() - at);
        hash = Mixed(hash ^ word);
    }
    return Mixed(hash ^ bytes.size());
}

namespace {

// Hands the name, type and value of each field of body in turn to take; false when the bytes do
// not hold exactly fields, or take returned false to stop.
template <class Take>
bool WalkFields(std::string_view body, Take take) {
    if (body.size() < 2) return false;
    const std::uint64_t count = Get(body, 0, 2);
    std::size_t at = 2;
    auto next = [&](int lengthBytes, std::string_view& into) {
        if (body.size() - at < static_cast<std::size_t>(lengthBytes)) return false;
        const std::uint64_t length = Get(body, at, lengthBytes);
        at += static_cast<std::size_t>(lengthBytes);
        if (body.size() - at < length) return false;
        into = body.substr(at, static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length);
        return true;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view name;
        std::string_view type;
        std::string_view value;
        if (!next(1, name) || !next(1, type) || !next(4, value) || !take(name, type, value))
            return false;
    }
    return at == body.size();
}

}  // namespace

std::optional<std::vector<StoredField>> DecodeStoredFields(std::string_view body) {
    std::vector<StoredField> fields;
    if (!WalkFields(
            body, [&fields](std::string_view name, std::string_view type, std::string_view value) {
                fields.push_back({std::string(name), std::string(type), std::string(value)});
                return true;
            }))
        return std::nullopt;
    return fields;
}

bool HoldsFieldNamed(std::string_view body, std::string_view name) {
    bool found = false;
    WalkFields(body, [&](std::string_view named, std::string_view, std::string_view) {
        found = named == name;
        return !found;
    });
    return found;
}

namespace {

// The fields as the body of an entry, after what out holds.
void AppendFields(std::string& out, const std::vector<StoredField>& fields) {
    if (fields.size() > 0xFFFF) throw std::invalid_argument("too many fields for the field store");
    Put(out, fields.size(), 2);
    for (const StoredField& field : fields) {
        if (field.name.size() > 0xFF || field.type.size() > 0xFF ||
            field.value.size() > 0xFFFFFFFF) {
            throw std::invalid_argument("a field too long for the field store: " + field.name);
        }
        Put(out, field.name.size(), 1);
        out += field.name;
        Put(out, field.type.size(), 1);
        out += field.type;
        Put(out, field.value.size(), 4);
        out += field.value;
    }
}

// The entry of record with fields, tied to fingerprint, after what out holds.
void AppendEntry(std::string& out, std::uint64_t record, std::uint64_t fingerprint,
                 const std::vector<StoredField>& fields) {
    if (record > 0xFFFFFFFF)
        throw std::invalid_argument("a record number too large for the field store");
    const std::size_t head = out.size();
    out += kEntryMagic;
    Put(out, record, 4);
    Put(out, fingerprint, 8);
    out.append(4 + 8, '\0');  // the body's length and checksum, once it is there
    AppendFields(out, fields);
    const std::string_view body = std::string_view(out).substr(head + kEntryHeadBytes);
    std::string lengthAndChecksum;
    Put(lengthAndChecksum, body.size(), 4);
    Put(lengthAndChecksum, StoreChecksum(body), 8);
    out.replace(head + 16, lengthAndChecksum.size(), lengthAndChecksum);
    Put(out, out.size() + kEntryTailBytes - head, 4);
}

}  // namespace

std::string EncodeStoredFields(const std::vector<StoredField>& fields) {
    std::string body;
    AppendFields(body, fields);
    return body;
}

namespace {

bool IsPlainFile(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

// Renames a damaged store out of the way under a name that says so, never over another.
std::string SetAside(const fs::path& path) {
    std::string name = path.filename().string() + std::string(kDamagedStoreSuffix);
    for (int n = 2; fs::exists(fs::symlink_status(path.parent_path() / name)); ++n)
        name =
            path.filename().string() + std::string(kDamagedStoreSuffix) + "." + std::to_string(n);
    std::error_code error;
    fs::rename(path, path.parent_path() / name, error);
    if (error) throw FileError(path, "could not be set aside", error.value());
    return name;
}

}  // namespace

std::uint64_t ContactFingerprint(std::string_view record) {
    return StoreChecksum(record);
}

std::string EncodeStoreHeader() {
    std::string out(kStoreMagic);
    Put(out, kStoreVersion, 4);
    Put(out, kFieldStoreBlock, 4);
    Put(out, StoreChecksum(out), 8);
    out.resize(kFieldStoreBlock, '\0');
    return out;
}

std::string EncodeStoreEntry(const StoreEntry& entry) {
    std::string out;
    AppendEntry(out, entry.record, entry.fingerprint, entry.fields);
    return out;
}

StoreBytes::StoreBytes(std::string bytes) : windows_(1), length_(bytes.size()) {
    windows_[0].bytes = std::move(bytes);
}

StoreBytes::StoreBytes(const fs::path& path, std::uint64_t length, std::size_t window)
    : length_(length), path_(path), file_(RecordFile::Open(path, 1)) {
    SetWindow(window);
}

void StoreBytes::SetWindow(std::size_t window) {
    window_ = window;
    if (!file_.IsOpen()) return;
    // The larger windows read before are let go.
    windows_.assign(window >= kScanWindow ? 1 : kBodyWindows, Window{});
}

std::string_view StoreBytes::At(std::uint64_t at, std::size_t count) {
    if (at > length_ || length_ - at < count)
        throw FileError(path_, "cannot read past the end of", 0);
    Window* found = nullptr;
    for (Window& window : windows_)
        if (at >= window.at && at - window.at + count <= window.bytes.size()) found = &window;
    if (found == nullptr) {
        // A window the bytes follow on from is read on from there; else the one longest unused
        // takes just these bytes.
        Window* oldest = &windows_.front();
        for (Window& window : windows_) {
            const std::uint64_t end = window.at + window.bytes.size();
            if (!window.bytes.empty() && at >= end && at - end < kNearBytes) found = &window;
            if (window.used < oldest->used) oldest = &window;
        }
        const bool ahead = found != nullptr;
        if (!ahead) found = oldest;
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(
            length_ - at, std::max(count, ahead || uses_ == 0 ? window_ : count)));
        file_.ReadRecords(at + 1, take, found->bytes);
        found->at = at;
    }
    found->used = ++uses_;
    return std::string_view(found->bytes).substr(static_cast<std::size_t>(at - found->at), count);
}

StoreEntries::StoreEntries(std::vector<Entry> entries, StoreBytes bytes)
    : entries_(std::move(entries)), bytes_(std::move(bytes)) {}

const StoreEntries::Entry* StoreEntries::Find(std::uint64_t record) const {
    if (entries_.empty() || record < entries_.front().record) return nullptr;
    // Records are unique and in order, so that of record lies no further in than its distance
    // from the first: where every record has one, exactly there.
    const auto within = static_cast<std::ptrdiff_t>(
        std::min<std::uint64_t>(entries_.size() - 1, record - entries_.front().record));
    if (entries_[static_cast<std::size_t>(within)].record == record)
        return &entries_[static_cast<std::size_t>(within)];
    auto found = std::lower_bound(entries_.begin(), entries_.begin() + within + 1, record,
                                  [](const Entry& e, std::uint64_t r) { return e.record < r; });
    return found != entries_.end() && found->record == record ? &*found : nullptr;
}

namespace {

std::uint64_t WholeLength(const StoreEntries::Entry& entry) {
    return kEntryHeadBytes + std::uint64_t{entry.length} + kEntryTailBytes;
}

// The bytes of entry, once they are seen to begin as it did when the store was read.
std::string_view Checked(std::string_view bytes, const StoreEntries::Entry& entry,
                         const fs::path& path) {
    if (bytes.substr(0, kEntryMagic.size()) != kEntryMagic || Get(bytes, 4, 4) != entry.record ||
        Get(bytes, 16, 4) != entry.length)
        throw FileError(path, "changed while it was being read:", 0);
    return bytes;
}

}  // namespace

std::string_view StoreEntries::Bytes(const Entry& entry) const {
    return Checked(bytes_.At(entry.at, static_cast<std::size_t>(WholeLength(entry))), entry,
                   bytes_.Path());
}

StoreBodies StoreEntries::Bodies(std::span<const Entry* const> entries) const {
    StoreBodies bodies;
    bodies.path_ = bytes_.Path();
    bodies.places_.resize(entries.size());
    std::vector<std::uint32_t> byPlace;
    byPlace.reserve(entries.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == nullptr) continue;
        byPlace.push_back(static_cast<std::uint32_t>(i));
        total += entries[i]->length;
    }
    std::sort(byPlace.begin(), byPlace.end(), [&entries](std::uint32_t a, std::uint32_t b) {
        return entries[a]->at < entries[b]->at;
    });
    bodies.bytes_.reserve(total);
    // A run of entries each close after the one before, no longer than a window, is one read.
    for (std::size_t first = 0; first < byPlace.size();) {
        const std::uint64_t start = entries[byPlace[first]]->at;
        std::uint64_t end = start + WholeLength(*entries[byPlace[first]]);
        std::size_t last = first + 1;
        for (; last < byPlace.size(); ++last) {
            const Entry& next = *entries[byPlace[last]];
            const std::uint64_t nextEnd = std::max(end, next.at + WholeLength(next));
            if (next.at > end + kNearBytes || nextEnd - start > kBodyWindow) break;
            end = nextEnd;
        }
        const std::string_view run = bytes_.At(start, static_cast<std::size_t>(end - start));
        for (; first < last; ++first) {
            const Entry& entry = *entries[byPlace[first]];
            const std::string_view bytes =
                Checked(run.substr(static_cast<std::size_t>(entry.at - start),
                                   static_cast<std::size_t>(WholeLength(entry))),
                        entry, bytes_.Path());
            bodies.places_[byPlace[first]] = {bodies.bytes_.size(), entry.length};
            bodies.bytes_ += bytes.substr(kEntryHeadBytes, entry.length);
        }
    }
    return bodies;
}

std::string_view StoreBodies::Body(std::size_t i) const {
    return std::string_view(bytes_).substr(places_[i].at, places_[i].length);
}

std::vector<StoredField> StoreBodies::Fields(std::size_t i) const {
    if (places_[i].length == 0) return {};
    std::optional<std::vector<StoredField>> fields = DecodeStoredFields(Body(i));
    if (!fields) throw FileError(path_, "changed while it was being read:", 0);
    return std::move(*fields);
}

std::vector<StoredField> StoreEntries::Fields(const Entry& entry) const {
    std::optional<std::vector<StoredField>> fields =
        DecodeStoredFields(Bytes(entry).substr(kEntryHeadBytes, entry.length));
    if (!fields) throw FileError(bytes_.Path(), "changed while it was being read:", 0);
    return std::move(*fields);
}

std::uint64_t StoreEntries::Fingerprint(const Entry& entry) const {
    return Get(Bytes(entry), 8, 8);
}

std::vector<StoredField> StoreEntries::Fields(std::uint64_t record) const {
    const Entry* entry = Find(record);
    return entry == nullptr ? std::vector<StoredField>{} : Fields(*entry);
}

void StoreEntries::KeepOnly(const std::function<bool(const Entry&)>& keep) {
    std::erase_if(entries_, [&keep](const Entry& entry) { return !keep(entry); });
}

namespace {

// What is wrong with the first block of a store of length bytes, head its first bytes (at least
// the block, when the store is that long); nothing when it is sound.
std::optional<std::string> HeaderDamage(std::string_view head, std::uint64_t length) {
    if (length < kFieldStoreBlock || head.size() < kFieldStoreBlock ||
        head.substr(0, kStoreMagic.size()) != kStoreMagic)
        return "it does not begin as a field store";
    if (Get(head, 8, 4) != kStoreVersion || Get(head, 12, 4) != kFieldStoreBlock)
        return "it is of another version";
    if (Get(head, kHeaderBytes, 8) != StoreChecksum(head.substr(0, kHeaderBytes)))
        return "its first block does not check out";
    return std::nullopt;
}

// What is wrong with the framing of the entry at byte at of a store of length bytes, head its
// bytes from there (its head, as far as the store holds it); nothing when it starts an entry
// that ends inside the file.
std::optional<std::string> EntryHeadDamage(std::string_view head, std::uint64_t at,
                                           std::uint64_t length) {
    if (head.substr(0, std::min(head.size(), kEntryMagic.size())) !=
        kEntryMagic.substr(0, std::min(head.size(), kEntryMagic.size())))
        return "byte " + std::to_string(at) + " is not the start of an entry";
    if (length - at < kEntryHeadBytes) return "it ends part way through an entry";
    if (length - at - kEntryHeadBytes < Get(head, 16, 4) + kEntryTailBytes)
        return "an entry runs past the end of the file";
    return std::nullopt;
}

// What is wrong with the last entry of bytes, a store past its first block, found from the
// length that ends it; nothing when it ends the store as it began.
std::optional<std::string> TailDamage(StoreBytes& bytes) {
    const std::uint64_t length = bytes.Length();
    const std::uint64_t whole =
        length - kFieldStoreBlock < kEntryTailBytes
            ? 0
            : Get(bytes.At(length - kEntryTailBytes, kEntryTailBytes), 0, 4);
    if (whole < kEntryHeadBytes + kEntryTailBytes || whole > length - kFieldStoreBlock)
        return "its last entry is cut short";
    const std::uint64_t at = length - whole;
    const std::string_view head = bytes.At(at, kEntryHeadBytes);
    if (EntryHeadDamage(head, at, length) ||
        kEntryHeadBytes + Get(head, 16, 4) + kEntryTailBytes != whole)
        return "its last entry is cut short";
    return std::nullopt;
}

}  // namespace

StoreScan ScanFieldStore(StoreBytes bytes, std::optional<std::uint64_t> only) {
    StoreScan scan;
    const std::uint64_t length = bytes.Length();
    if (length > kMostStoreBytes) {
        scan.damage = "it is larger than a store can be";
        return scan;
    }
    if (std::optional<std::string> why = HeaderDamage(
            bytes.At(0,
                     static_cast<std::size_t>(std::min<std::uint64_t>(length, kFieldStoreBlock))),
            length)) {
        scan.damage = std::move(why);
        return scan;
    }
    std::vector<StoreEntries::Entry> entries;
    for (std::uint64_t at = kFieldStoreBlock; at < length;) {
        const std::string_view head = bytes.At(
            at, static_cast<std::size_t>(std::min<std::uint64_t>(length - at, kEntryHeadBytes)));
        if (std::optional<std::string> why = EntryHeadDamage(head, at, length)) {
            scan.damage = std::move(why);
            return scan;
        }
        const StoreEntries::Entry entry{static_cast<std::uint32_t>(Get(head, 4, 4)),
                                        static_cast<std::uint32_t>(Get(head, 16, 4)),
                                        static_cast<std::uint32_t>(at)};
        const std::uint64_t checksum = Get(head, 20, 8);
        const std::uint64_t whole = kEntryHeadBytes + entry.length + kEntryTailBytes;
        if (Get(bytes.At(at + whole - kEntryTailBytes, kEntryTailBytes), 0, 4) != whole) {
            scan.damage = "the entry at byte " + std::to_string(at) + " does not end as it began";
            return scan;
        }
        if (!only || entry.record == *only) {
            const std::string_view body = bytes.At(at + kEntryHeadBytes, entry.length);
            if (checksum != StoreChecksum(body) || !DecodeStoredFields(body)) {
                scan.damage = "the entry at byte " + std::to_string(at) + " does not check out";
                return scan;
            }
            entries.push_back(entry);
        }
        at += whole;
    }
    // The last entry of each record counts.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.record < b.record; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i + 1 == entries.size() || entries[i + 1].record != entries[i].record)
            entries[kept++] = entries[i];
    entries.resize(kept);
    bytes.SetWindow(kBodyWindow);
    scan.entries = StoreEntries(std::move(entries), std::move(bytes));
    return scan;
}

StoreContents DecodeFieldStore(std::string_view bytes, std::optional<std::uint64_t> only) {
    StoreContents contents;
    StoreScan scan = ScanFieldStore(StoreBytes(std::string(bytes)), only);
    contents.damage = std::move(scan.damage);
    for (const StoreEntries::Entry& entry : scan.entries.All())
        contents.entries[entry.record] = {entry.record, scan.entries.Fingerprint(entry),
                                          scan.entries.Fields(entry)};
    return contents;
}

fs::path FieldStorePath(const Context& ctx) {
    return FilePath(ctx, kContactFile).parent_path() / kFieldStoreName;
}

StoreRead ReadFieldStore(Context& ctx, std::optional<std::uint64_t> only) {
    StoreRead read;
    const fs::path path = FieldStorePath(ctx);
    // An empty file is a store whose making was undone.
    if (!IsPlainFile(path) || fs::file_size(path) == 0) return read;
    read.scan = ScanFieldStore(StoreBytes(path, fs::file_size(path), kScanWindow), only);
    if (read.scan.damage) read.setAsideAs = SetAside(path);
    return read;
}

StoreRead GlanceAtFieldStore(Context& ctx) {
    StoreRead read;
    const fs::path path = FieldStorePath(ctx);
    if (!IsPlainFile(path) || fs::file_size(path) == 0) return read;
    StoreBytes bytes(path, fs::file_size(path), 2 * kFieldStoreBlock);
    const std::uint64_t length = bytes.Length();
    read.scan.damage = HeaderDamage(
        bytes.At(0, static_cast<std::size_t>(std::min<std::uint64_t>(length, kFieldStoreBlock))),
        length);
    if (!read.scan.damage && length > kFieldStoreBlock)
        read.scan.damage = EntryHeadDamage(
            bytes.At(kFieldStoreBlock, static_cast<std::size_t>(std::min<std::uint64_t>(
                                           length - kFieldStoreBlock, kEntryHeadBytes))),
            kFieldStoreBlock, length);
    // The last entry, found from the length that ends it: a store cut short at its end (by a
    // copy, a full disk) is met here.
    if (!read.scan.damage && length > kFieldStoreBlock) read.scan.damage = TailDamage(bytes);
    if (read.scan.damage) read.setAsideAs = SetAside(path);
    return read;
}

FieldStoreLoad TieStoreEntries(StoreEntries entries, const ContactBytes& record) {
    FieldStoreLoad load;
    entries.KeepOnly([&](const StoreEntries::Entry& entry) {
        if (!entry.HasFields()) return false;
        const std::optional<std::string_view> bytes = record(entry.record);
        if (bytes && ContactFingerprint(*bytes) == entries.Fingerprint(entry)) return true;
        load.dropped.push_back(entry.record);
        return false;
    });
    load.entries = std::move(entries);
    return load;
}

FieldStoreLoad LoadFieldStore(Context& ctx, const ContactBytes& record) {
    StoreRead read = ReadFieldStore(ctx);
    if (read.scan.damage) {
        FieldStoreLoad load;
        load.damage = std::move(read.scan.damage);
        load.setAsideAs = std::move(read.setAsideAs);
        return load;
    }
    return TieStoreEntries(std::move(read.scan.entries), record);
}

FieldStoreLoad LoadFieldStore(Context& ctx) {
    const std::uint64_t contacts = FileLength(ctx, kContactFile) / contact_record::kLength;
    std::string bytes;
    return LoadFieldStore(ctx, [&](std::uint64_t number) -> std::optional<std::string_view> {
        if (number < 1 || number > contacts) return std::nullopt;
        ReadRecords(ctx, kContactFile, number, 1, bytes);
        return bytes;
    });
}

namespace {

// The records an operation holds of the store, if any: one operation changes the files of one
// folder, so they are those held under its name.
HeldRecords* HeldStore(HeldFiles& held) {
    for (auto& [path, records] : held) {
        const std::string& name = path.native();
        if (name.size() > kFieldStoreName.size() && name.ends_with(kFieldStoreName) &&
            name[name.size() - kFieldStoreName.size() - 1] == fs::path::preferred_separator)
            return &records;
    }
    return nullptr;
}

}  // namespace

void HoldStoreEntry(Context& ctx, std::uint64_t record, std::string_view contactRecord,
                    const std::vector<StoredField>& fields) {
    if (!ctx.files.held) throw std::logic_error("the field store is written inside an operation");
    // What is held of the store follows on from its file, so once the operation holds any, its
    // file needs no look and its name no making.
    HeldRecords* held = HeldStore(*ctx.files.held);
    std::uint64_t length = held != nullptr ? held->Extent() : 0;
    fs::path path;
    if (held == nullptr) {
        path = FieldStorePath(ctx);
        if (IsPlainFile(path)) length = fs::file_size(path);
        if (length == 0 && fields.empty()) return;
        held = &ctx.files.held->try_emplace(path, kFieldStoreBlock).first->second;
    }
    // The block the store ends inside is held again, with the entry's first bytes after its own.
    std::uint64_t block = length / kFieldStoreBlock + 1;
    std::string bytes;
    if (const std::size_t inside = length % kFieldStoreBlock; inside != 0) {
        if (const std::optional<std::string_view> heldTail = held->Find(block))
            bytes = *heldTail;
        else
            RecordFile::Open(path, kFieldStoreBlock).Read(block, bytes);
        bytes.resize(inside);
    }
    if (length == 0) bytes = EncodeStoreHeader();
    AppendEntry(bytes, record, ContactFingerprint(contactRecord), fields);
    for (std::size_t at = 0; at < bytes.size(); at += kFieldStoreBlock)
        held->Put(block++, std::string_view(bytes).substr(at, kFieldStoreBlock));
}

}  // namespace kestrel
