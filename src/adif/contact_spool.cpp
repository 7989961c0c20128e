#include "adif/contact_spool.hpp"

#include <stdexcept>

namespace kestrel {

namespace {

constexpr std::size_t kLengthBytes = 4;

void PutLength(std::string& out, std::size_t length) {
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        out.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
}

std::size_t GetLength(std::string_view bytes) {
    std::size_t length = 0;
    for (std::size_t i = kLengthBytes; i-- > 0;)
        length = (length << 8) | static_cast<unsigned char>(bytes[i]);
    return length;
}

}  // namespace

void ContactSpool::Add(const SpooledContact& contact) {
    // Each contact as the lengths of its record and of its fields, then both; a contact without
    // fields takes no bytes for them.
    const std::string fields = contact.fields.empty() ? "" : EncodeStoredFields(contact.fields);
    PutLength(bytes_, contact.contact.size());
    PutLength(bytes_, fields.size());
    bytes_ += contact.contact;
    bytes_ += fields;
    ++count_;
}

bool ContactSpool::Next(SpooledContact& contact) {
    if (at_ >= bytes_.size()) return false;
    const std::string_view bytes(bytes_);
    const std::size_t contactLength = GetLength(bytes.substr(at_));
    const std::size_t fieldsLength = GetLength(bytes.substr(at_ + kLengthBytes));
    at_ += 2 * kLengthBytes;
    contact.contact.assign(bytes.substr(at_, contactLength));
    at_ += contactLength;
    contact.fields.clear();
    if (fieldsLength > 0) {
        std::optional<std::vector<StoredField>> fields =
            DecodeStoredFields(bytes.substr(at_, fieldsLength));
        if (!fields) throw std::logic_error("the spooled fields do not read back");
        contact.fields = std::move(*fields);
    }
    at_ += fieldsLength;
    return true;
}

void ContactSpool::Release() {
    std::string().swap(bytes_);
    count_ = 0;
    at_ = 0;
}

}  // namespace kestrel
