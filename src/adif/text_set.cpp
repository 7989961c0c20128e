/*
 * Keeps a set of byte strings in a hash table that is probed slot by slot. Insert and Contains
 * hash the text and let Find walk from the slot its low bits name to a match or a free slot;
 * Insert then fills that free slot, through Keep when the text is too long for it. Find ends only
 * because a slot is always free, so Insert grows the table before it searches, and nothing may
 * search while slots_ is 0.
 */
#include "adif/text_set.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <utility>

namespace kestrel {

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;
constexpr std::size_t kLeastSlots = 16;
constexpr std::size_t kPageBits = 15;
constexpr std::size_t kPageSlots = std::size_t{1} << kPageBits;

// Folds the upper half of a 64-bit hash into the lower, so that both halves bear on the 32 bits a
// slot stores.
std::uint32_t HashOf(std::string_view text) {
    const std::size_t hash = std::hash<std::string_view>{}(text);
    return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
}

}  // namespace

void TextSet::Reserve(std::size_t count) {
    // A third more than count keeps the table under its 3/4 limit: 100 strings ask for 134 slots
    // and get 256. The power of two lets a mask stand for the remainder.
    const std::size_t wanted = std::bit_ceil(std::max(kLeastSlots, count + count / 3 + 1));
    if (wanted > slots_) Grow(wanted);
}

const char* TextSet::TextOf(const Slot& slot) {
    if (slot.length <= kHeld) return slot.place;
    const char* text = nullptr;
    std::memcpy(&text, slot.place, sizeof text);
    return text;
}

void TextSet::Prefetch(std::string_view text) const {
    if (slots_ > 0) __builtin_prefetch(&At(HashOf(text) & (slots_ - 1)));
}

TextSet::Slot& TextSet::At(std::size_t slot) const {
    return pages_[slot >> kPageBits][slot & (kPageSlots - 1)];
}

std::size_t TextSet::Find(std::string_view text, std::uint32_t hash) const {
    const std::size_t mask = slots_ - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = At(at);
        if (slot.length == kFree) return at;
        // The stored hash and length are compared first, so that bytes kept in a block are read
        // only for a likely match.
        if (slot.hash == hash && slot.length == text.size() &&
            (text.empty() || std::memcmp(TextOf(slot), text.data(), text.size()) == 0)) {
            return at;
        }
    }
}

bool TextSet::Contains(std::string_view text) const {
    return slots_ > 0 && At(Find(text, HashOf(text))).length != kFree;
}

bool TextSet::Insert(std::string_view text) {
    // The 13th string in 16 slots gives 52 > 48 and doubles the table. This must come before the
    // search, since Grow moves every slot.
    if (4 * (size_ + 1) > 3 * slots_) Grow(std::max(kLeastSlots, 2 * slots_));
    const std::uint32_t hash = HashOf(text);
    Slot& slot = At(Find(text, hash));
    if (slot.length != kFree) return false;
    if (text.size() <= kHeld) {
        if (!text.empty()) std::memcpy(slot.place, text.data(), text.size());
    } else {
        const char* kept = Keep(text);
        std::memcpy(slot.place, &kept, sizeof kept);
    }
    slot.hash = hash;
    slot.length = static_cast<std::uint32_t>(text.size());
    ++size_;
    return true;
}

const char* TextSet::Keep(std::string_view text) {
    // A text that does not fit starts a new block, of its own size when over 1 MiB, and the rest
    // of the old block stays unused. Blocks never move, so the pointers in the slots hold.
    if (blocks_.empty() || blockSize_ - blockUsed_ < text.size()) {
        blockSize_ = std::max(kBlockBytes, text.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
        blockUsed_ = 0;
    }
    char* kept = blocks_.back().get() + blockUsed_;
    if (!text.empty()) std::memcpy(kept, text.data(), text.size());
    blockUsed_ += text.size();
    return kept;
}

void TextSet::Grow(std::size_t slots) {
    std::vector<std::unique_ptr<Slot[]>> old(std::max<std::size_t>(1, slots / kPageSlots));
    for (std::unique_ptr<Slot[]>& page : old)
        page = std::make_unique<Slot[]>(std::min(slots, kPageSlots));
    old.swap(pages_);
    const std::size_t oldSlots = std::exchange(slots_, slots);
    const std::size_t mask = slots_ - 1;
    for (std::size_t i = 0; i < oldSlots; ++i) {
        const Slot& slot = old[i >> kPageBits][i & (kPageSlots - 1)];
        if (slot.length == kFree) continue;
        // The stored hash places the slot anew without reading its text. The old strings all
        // differ, so the first free slot will do.
        std::size_t at = slot.hash & mask;
        while (At(at).length != kFree)
            at = (at + 1) & mask;
        At(at) = slot;
    }
}

void TextSet::Release() {
    std::vector<std::unique_ptr<Slot[]>>().swap(pages_);
    std::vector<std::unique_ptr<char[]>>().swap(blocks_);
    slots_ = 0;
    size_ = 0;
    blockUsed_ = 0;
    blockSize_ = 0;
}

}  // namespace kestrel
