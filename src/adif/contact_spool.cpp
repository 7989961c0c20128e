/*
 * Packs contacts end to end into large strings and reads them back in the order they were added.
 * Add writes two lengths, then the record, then its encoded fields, at the end of the last block;
 * Next walks the same layout with block_ and at_, so the two must change together.
 */
#include "adif/contact_spool.hpp"

#include <algorithm>
#include <stdexcept>

namespace kestrel {

namespace {

constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kBlockBytes = 1 << 20;

// Writes the low byte first, so 300 becomes 2C 01 00 00. GetLength relies on this order, and a
// length must stay below 2^32 to fit.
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

void ContactSpool::Add(std::string_view contact, const std::vector<StoredField>& fields) {
    // Each contact as the lengths of its record and of its fields, then both; a contact without
    // fields takes no bytes for them. A contact starts a new block where the last has no room.
    const std::string encoded = fields.empty() ? "" : EncodeStoredFields(fields);
    const std::size_t bytes = 2 * kLengthBytes + contact.size() + encoded.size();
    // Measured against the capacity, so that appending never makes a block reallocate and copy
    // itself. A contact larger than kBlockBytes gets a block of its own size.
    if (blocks_.empty() || blocks_.back().size() + bytes > blocks_.back().capacity()) {
        blocks_.emplace_back().reserve(std::max(kBlockBytes, bytes));
    }
    std::string& block = blocks_.back();
    PutLength(block, contact.size());
    PutLength(block, encoded.size());
    block += contact;
    block += encoded;
    ++count_;
}

bool ContactSpool::Next(std::string_view& contact, std::vector<StoredField>& fields) {
    if (block_ < blocks_.size() && at_ >= blocks_[block_].size()) {
        // Left until the following call, because the view handed out last points into this block.
        // Swapping with an empty string releases the memory, which clear() need not do.
        std::string().swap(blocks_[block_]);
        ++block_;
        at_ = 0;
    }
    if (block_ >= blocks_.size()) return false;
    const std::string_view bytes(blocks_[block_]);
    const std::size_t contactLength = GetLength(bytes.substr(at_));
    const std::size_t fieldsLength = GetLength(bytes.substr(at_ + kLengthBytes));
    at_ += 2 * kLengthBytes;
    contact = bytes.substr(at_, contactLength);
    at_ += contactLength;
    fields.clear();
    if (fieldsLength > 0) {
        std::optional<std::vector<StoredField>> decoded =
            DecodeStoredFields(bytes.substr(at_, fieldsLength));
        if (!decoded) throw std::logic_error("the spooled fields do not read back");
        fields = std::move(*decoded);
    }
    at_ += fieldsLength;
    return true;
}

}  // namespace kestrel
