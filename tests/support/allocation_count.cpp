/*
 * Puts malloc and free behind the global operator new and delete, and counts the requests in one
 * atomic that the forms of new share. A test reads AllocationsSoFar before and after the code it
 * checks and compares the two numbers, as the count is not reset.
 */
#include "support/allocation_count.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> allocations{0};

// Every form of operator new and delete but the aligned ones is replaced, so that no memory
// one library allocates is freed by another's delete.
void* CountedAllocation(std::size_t size) noexcept {
    // Counted before malloc is tried, so a failed request counts too. Relaxed order is enough: the
    // number orders no other memory.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may give null, which the throwing forms would take for a lack of memory, so one
    // byte is asked for instead.
    return std::malloc(size == 0 ? 1 : size);
}

void* CountedAllocationOrThrow(std::size_t size) {
    if (void* memory = CountedAllocation(size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocationOrThrow(size);
}

void* operator new[](std::size_t size) {
    return CountedAllocationOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace kestrel::testing {

std::uint64_t AllocationsSoFar() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace kestrel::testing
