#pragma once

#include <cstdint>

// Counts the allocations of the test program through operator new, so that a test can check that
// a routine called for every record of a file allocates nothing. A test program that calls
// AllocationsSoFar has every operator new of its run counted.
namespace kestrel::testing {

std::uint64_t AllocationsSoFar();

}  // namespace kestrel::testing
