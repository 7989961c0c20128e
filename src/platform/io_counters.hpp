#pragma once

#include <cstdint>

namespace kestrel {

// System calls made on the files of the process, for the benchmarks and the durability tests.
struct IoCounters {
    std::uint64_t reads = 0;
    std::uint64_t writes = 0;
    std::uint64_t opens = 0;
    std::uint64_t syncs = 0;
    std::uint64_t unsyncedWrites = 0;  // record writes not yet forced out to stable storage
    std::uint64_t SystemCalls() const { return reads + writes + opens + syncs; }
};

IoCounters& FileCounters();

}  // namespace kestrel
