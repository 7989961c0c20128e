#include "platform/large_buffer.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace kestrel {

namespace {

// Below this the ordinary pages are few enough.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

}  // namespace

std::string LargeBuffer(std::size_t size) {
    std::string buffer;
    buffer.reserve(size);
    if (size < 2 * kLargePage) return buffer;
    // The whole large pages inside the room; the system takes them where it has them.
    const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (start + size) & ~(kLargePage - 1);
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    return buffer;
}

}  // namespace kestrel
