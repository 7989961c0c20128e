#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <vector>

// What the benchmarks time their runs and baselines with.
namespace kestrel::bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Reads the whole file once through buffer, as a baseline for the work on its bytes; gives the
// bytes read.
inline std::size_t ReadFileOnce(const std::filesystem::path& path, std::vector<char>& buffer) {
    std::size_t bytes = 0;
    std::ifstream in(path, std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
        bytes += static_cast<std::size_t>(in.gcount());
    benchmark::DoNotOptimize(buffer.data());
    return bytes;
}

}  // namespace kestrel::bench
