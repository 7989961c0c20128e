#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shared/field_store.hpp"

// The new contacts of an import between reading the files and writing the logbook, each with the
// fields the extension store is to keep of it, packed one after another in blocks of memory: a
// contact costs its bytes and a few more, not the room of separate strings and lists, and a
// block is given back as soon as its contacts have been read out, so that the contacts are not
// held twice while they pass into the logbook.
namespace kestrel {

struct SpooledContact {
    std::string contact;  // 255 bytes
    std::vector<StoredField> fields;
};

class ContactSpool {
public:
    void Add(const SpooledContact& contact);
    std::size_t Size() const { return count_; }

    // The contacts in the order they came, each once: false after the last. The memory of
    // those read is given back on the way.
    bool Next(SpooledContact& contact);

private:
    std::vector<std::string> blocks_;
    std::size_t count_ = 0;
    std::size_t block_ = 0;  // where Next reads
    std::size_t at_ = 0;
};

}  // namespace kestrel
