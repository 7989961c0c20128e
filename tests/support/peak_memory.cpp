#include "support/peak_memory.hpp"

#include <malloc.h>

#include <fstream>
#include <string>

namespace kestrel::testing {

namespace {

// A line of /proc/self/status such as "VmHWM:    1234 kB", in kilobytes; 0 when not found.
long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    long kilobytes = 0;
    while (status >> name) {
        if (name == field + ":" && status >> kilobytes) return kilobytes;
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

}  // namespace

PeakMemory::PeakMemory() {
    // Memory freed before is given back first, so that what the stretch takes is counted
    // rather than served from pages the process still holds. Writing 5 to clear_refs resets
    // the peak resident set (VmHWM) to the current one.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    startKilobytes_ = StatusKilobytes("VmRSS");
}

double PeakMemory::GrowthMegabytes() const {
    return static_cast<double>(StatusKilobytes("VmHWM") - startKilobytes_) / 1024.0;
}

}  // namespace kestrel::testing
