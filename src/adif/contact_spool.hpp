#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shared/field_store.hpp"

// The new contacts of an import between reading the files and writing the logbook, each with the
// fields the extension store is to keep of it, packed one after another in blocks of memory: a
// contact costs its bytes and a few more, not the room of separate strings and lists, and a
// block is given back as soon as its contacts have been read out, so that the contacts are not
// held twice while they pass into the logbook.
namespace kestrel {

class ContactSpool {
public:
    // A contact record (255 bytes) and the fields the store is to keep of it.
    void Add(std::string_view contact, const std::vector<StoredField>& fields);
    std::size_t Size() const { return count_; }

    // The contacts in the order they came, each once: false after the last. The contact is
    // the spool's own bytes, valid until the next call; the memory of those read is given
    // back on the way.
    bool Next(std::string_view& contact, std::vector<StoredField>& fields);

private:
    std::vector<std::string> blocks_;
    std::size_t count_ = 0;
    std::size_t block_ = 0;  // where Next reads
    std::size_t at_ = 0;
};

}  // namespace kestrel
