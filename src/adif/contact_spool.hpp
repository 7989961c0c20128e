#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shared/field_store.hpp"

// The new contacts of an import between reading the files and writing the logbook, each with the
// fields the extension store is to keep of it, packed one after another in one block of memory:
// a contact costs its bytes and a few more, not the room of separate strings and lists.
namespace kestrel {

struct SpooledContact {
    std::string contact;  // 255 bytes
    std::vector<StoredField> fields;
};

class ContactSpool {
public:
    void Add(const SpooledContact& contact);
    std::size_t Size() const { return count_; }

    // From the first contact again, each Next giving the one after; false after the last.
    void Rewind() { at_ = 0; }
    bool Next(SpooledContact& contact);
    // Gives back the memory of them all.
    void Release();

private:
    std::string bytes_;
    std::size_t count_ = 0;
    std::size_t at_ = 0;
};

}  // namespace kestrel
