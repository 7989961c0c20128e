#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// A set of byte strings for the checks of an import over many QSOs: the strings packed one after
// another in large blocks, found through a flat table of open addressing that holds each one's
// hash, place and length, and a string of up to 8 bytes (a call-district key) itself. A string
// costs its bytes and about 32 more, and a look-up touches the table once and the bytes of a
// longer string only where the hashes agree.
namespace kestrel {

class TextSet {
public:
    // Room for about count strings without growing the table.
    void Reserve(std::size_t count);
    // Adds the text; false when the set held it already.
    bool Insert(std::string_view text);
    bool Contains(std::string_view text) const;
    // Fetches the table's place of the text ahead of a look-up soon after, so that it can come
    // while other work is done.
    void Prefetch(std::string_view text) const;
    std::size_t Size() const { return size_; }
    // Empties the set and gives its memory back.
    void Release();

private:
    static constexpr std::uint32_t kFree = UINT32_MAX;
    static constexpr std::size_t kHeld = 8;  // the bytes of a text a slot holds itself
    struct Slot {
        char place[kHeld] = {};  // a text of up to kHeld bytes, else where it is kept
        std::uint32_t hash = 0;
        std::uint32_t length = kFree;
    };

    static const char* TextOf(const Slot& slot);
    Slot& At(std::size_t slot) const;
    std::size_t Find(std::string_view text, std::uint32_t hash) const;
    const char* Keep(std::string_view text);
    void Grow(std::size_t slots);

    // The table in pages of at most half a megabyte, so that giving it back leaves the heap's
    // handling of large blocks as it was; a power of two of slots, at most 3/4 used.
    std::vector<std::unique_ptr<Slot[]>> pages_;
    std::size_t slots_ = 0;
    std::size_t size_ = 0;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0;  // of the last block
    std::size_t blockSize_ = 0;  // of the last block
};

}  // namespace kestrel
