#include "shared/field_store.hpp"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/file_error.hpp"
#include "platform/journal.hpp"
#include "platform/record_file.hpp"
#include "shared/data_files.hpp"

namespace kestrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStoreMagic = "KESTRELF";
constexpr std::string_view kEntryMagic = "KXFE";
constexpr std::uint32_t kStoreVersion = 1;
constexpr std::size_t kHeaderBytes = 8 + 4 + 4;
constexpr std::size_t kEntryHeadBytes = 4 + 4 + 8 + 4 + 8;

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

void PadToBlock(std::string& out) {
    out.resize((out.size() + kFieldStoreBlock - 1) / kFieldStoreBlock * kFieldStoreBlock, '\0');
}

}  // namespace

std::optional<std::vector<StoredField>> DecodeStoredFields(std::string_view body) {
    if (body.size() < 2) return std::nullopt;
    const std::uint64_t count = Get(body, 0, 2);
    std::size_t at = 2;
    auto take = [&](int lengthBytes, std::string& into) {
        if (body.size() - at < static_cast<std::size_t>(lengthBytes)) return false;
        const std::uint64_t length = Get(body, at, lengthBytes);
        at += static_cast<std::size_t>(lengthBytes);
        if (body.size() - at < length) return false;
        into.assign(body.substr(at, static_cast<std::size_t>(length)));
        at += static_cast<std::size_t>(length);
        return true;
    };
    std::vector<StoredField> fields;
    for (std::uint64_t i = 0; i < count; ++i) {
        StoredField& field = fields.emplace_back();
        if (!take(1, field.name) || !take(1, field.type) || !take(4, field.value))
            return std::nullopt;
    }
    if (at != body.size()) return std::nullopt;
    return fields;
}

std::string EncodeStoredFields(const std::vector<StoredField>& fields) {
    if (fields.size() > 0xFFFF) throw std::invalid_argument("too many fields for the field store");
    std::string body;
    Put(body, fields.size(), 2);
    for (const StoredField& field : fields) {
        if (field.name.size() > 0xFF || field.type.size() > 0xFF ||
            field.value.size() > 0xFFFFFFFF) {
            throw std::invalid_argument("a field too long for the field store: " + field.name);
        }
        Put(body, field.name.size(), 1);
        body += field.name;
        Put(body, field.type.size(), 1);
        body += field.type;
        Put(body, field.value.size(), 4);
        body += field.value;
    }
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
    return JournalChecksum(record);
}

std::string EncodeStoreHeader() {
    std::string out(kStoreMagic);
    Put(out, kStoreVersion, 4);
    Put(out, kFieldStoreBlock, 4);
    Put(out, JournalChecksum(out), 8);
    PadToBlock(out);
    return out;
}

std::string EncodeStoreEntry(const StoreEntry& entry) {
    if (entry.record > 0xFFFFFFFF)
        throw std::invalid_argument("a record number too large for the field store");
    const std::string body = EncodeStoredFields(entry.fields);
    std::string out(kEntryMagic);
    Put(out, entry.record, 4);
    Put(out, entry.fingerprint, 8);
    Put(out, body.size(), 4);
    Put(out, JournalChecksum(body), 8);
    out += body;
    PadToBlock(out);
    return out;
}

namespace {

// What is wrong with the first block of a store of length bytes, head its first bytes (at least
// the block, when the store is that long); nothing when it is sound and the store whole blocks.
std::optional<std::string> HeaderDamage(std::string_view head, std::uint64_t length) {
    if (length < kFieldStoreBlock || head.size() < kFieldStoreBlock ||
        head.substr(0, kStoreMagic.size()) != kStoreMagic)
        return "it does not begin as a field store";
    if (Get(head, 8, 4) != kStoreVersion || Get(head, 12, 4) != kFieldStoreBlock)
        return "it is of another version";
    if (Get(head, kHeaderBytes, 8) != JournalChecksum(head.substr(0, kHeaderBytes)))
        return "its first block does not check out";
    if (length % kFieldStoreBlock != 0) return "it ends part way through a block";
    return std::nullopt;
}

// What is wrong with the framing of the entry at byte at of a store of length bytes (whole
// blocks), head its bytes from there (at least one block); nothing when it starts an entry that
// ends inside the file.
std::optional<std::string> EntryHeadDamage(std::string_view head, std::uint64_t at,
                                           std::uint64_t length) {
    if (head.substr(0, kEntryMagic.size()) != kEntryMagic)
        return "block " + std::to_string(at / kFieldStoreBlock + 1) +
               " is not the start of an entry";
    if (length - at - kEntryHeadBytes < Get(head, 16, 4))
        return "an entry runs past the end of the file";
    return std::nullopt;
}

}  // namespace

StoreContents DecodeFieldStore(std::string_view bytes, std::optional<std::uint64_t> only) {
    StoreContents contents;
    auto damaged = [&contents](std::string why) {
        contents.entries.clear();
        contents.damage = std::move(why);
        return contents;
    };
    if (std::optional<std::string> why = HeaderDamage(bytes, bytes.size()))
        return damaged(std::move(*why));
    std::size_t at = kFieldStoreBlock;
    while (at < bytes.size()) {
        const std::string_view rest = bytes.substr(at);
        if (std::optional<std::string> why = EntryHeadDamage(rest, at, bytes.size()))
            return damaged(std::move(*why));
        const std::uint64_t length = Get(rest, 16, 4);
        const std::string_view body =
            rest.substr(kEntryHeadBytes, static_cast<std::size_t>(length));
        const std::uint64_t record = Get(rest, 4, 4);
        if (!only || record == *only) {
            std::optional<std::vector<StoredField>> fields;
            if (Get(rest, 20, 8) == JournalChecksum(body)) fields = DecodeStoredFields(body);
            if (!fields)
                return damaged("the entry at block " + std::to_string(at / kFieldStoreBlock + 1) +
                               " does not check out");
            contents.entries[record] = {record, Get(rest, 8, 8), std::move(*fields)};
        }
        const std::size_t taken = kEntryHeadBytes + static_cast<std::size_t>(length);
        at += (taken + kFieldStoreBlock - 1) / kFieldStoreBlock * kFieldStoreBlock;
    }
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
    std::string bytes;
    {
        RecordFile file = RecordFile::Open(path, kFieldStoreBlock);
        const std::uint64_t blocks = (file.Length() + kFieldStoreBlock - 1) / kFieldStoreBlock;
        file.ReadRecords(1, static_cast<std::size_t>(blocks), bytes);
        bytes.resize(static_cast<std::size_t>(file.Length()));
    }
    read.contents = DecodeFieldStore(bytes, only);
    if (read.contents.damage) read.setAsideAs = SetAside(path);
    return read;
}

StoreRead GlanceAtFieldStore(Context& ctx) {
    StoreRead read;
    const fs::path path = FieldStorePath(ctx);
    if (!IsPlainFile(path) || fs::file_size(path) == 0) return read;
    std::string head;
    std::uint64_t length = 0;
    {
        RecordFile file = RecordFile::Open(path, kFieldStoreBlock);
        length = file.Length();
        file.ReadRecords(1, length > kFieldStoreBlock ? 2 : 1, head);
        head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, head.size())));
    }
    read.contents.damage = HeaderDamage(head, length);
    if (!read.contents.damage && length > kFieldStoreBlock)
        read.contents.damage = EntryHeadDamage(std::string_view(head).substr(kFieldStoreBlock),
                                               kFieldStoreBlock, length);
    if (read.contents.damage) read.setAsideAs = SetAside(path);
    return read;
}

FieldStoreLoad LoadFieldStore(Context& ctx) {
    FieldStoreLoad load;
    StoreRead read = ReadFieldStore(ctx);
    StoreContents& contents = read.contents;
    if (contents.damage) {
        load.damage = std::move(contents.damage);
        load.setAsideAs = std::move(read.setAsideAs);
        return load;
    }
    const std::uint64_t contacts = FileLength(ctx, kContactFile) / contact_record::kLength;
    return TieStoreEntries(std::move(contents),
                           [&](std::uint64_t number) -> std::optional<std::string> {
                               if (number < 1 || number > contacts) return std::nullopt;
                               std::string record;
                               ReadRecords(ctx, kContactFile, number, 1, record);
                               return record;
                           });
}

FieldStoreLoad TieStoreEntries(
    StoreContents contents,
    const std::function<std::optional<std::string>(std::uint64_t record)>& record) {
    FieldStoreLoad load;
    for (auto& [number, entry] : contents.entries) {
        if (entry.fields.empty()) continue;
        const std::optional<std::string> bytes = record(number);
        if (bytes && ContactFingerprint(*bytes) == entry.fingerprint)
            load.fields[number] = std::move(entry.fields);
        else
            load.dropped.push_back(number);
    }
    return load;
}

void HoldStoreEntry(Context& ctx, std::uint64_t record, std::string_view contactRecord,
                    const std::vector<StoredField>& fields) {
    if (!ctx.files.held) throw std::logic_error("the field store is written inside an operation");
    const fs::path path = FieldStorePath(ctx);
    HeldRecords& held = (*ctx.files.held)[path];
    held.recordLength = kFieldStoreBlock;
    std::uint64_t length = held.Extent();
    if (IsPlainFile(path)) length = std::max<std::uint64_t>(length, fs::file_size(path));
    if (length == 0) {
        if (fields.empty()) {
            ctx.files.held->erase(path);
            return;
        }
        held.records[1] = EncodeStoreHeader();
        length = kFieldStoreBlock;
    }
    const std::string blocks =
        EncodeStoreEntry({record, ContactFingerprint(contactRecord), fields});
    std::uint64_t next = (length + kFieldStoreBlock - 1) / kFieldStoreBlock + 1;
    for (std::size_t at = 0; at < blocks.size(); at += kFieldStoreBlock)
        held.records[next++] = blocks.substr(at, kFieldStoreBlock);
}

}  // namespace kestrel
