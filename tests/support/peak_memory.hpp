#pragma once

// The peak memory of this process over a stretch of a run, for benchmarks: how far the resident
// set rose above what it was when the stretch began.
namespace kestrel::testing {

class PeakMemory {
public:
    // Begins the stretch: memory the process has freed is given back to the system, and the
    // kernel's peak of the resident set is put back to the resident set of now, which is
    // remembered.
    PeakMemory();
    // The peak of the resident set since the stretch began, less the resident set it began with,
    // in megabytes (of 2^20 bytes).
    double GrowthMegabytes() const;

private:
    long startKilobytes_ = 0;
};

}  // namespace kestrel::testing
