#pragma once

#include <benchmark/benchmark.h>

#include <string>

// How a measurement of the large logbook stands against its target, as the counters the table
// of run_200k.sh reads: measured, baseline (0 where there is none), ratio (measured / baseline),
// target, target_is_bound (1: the target bounds the measure itself, 0: its ratio) and pass (1
// when it holds). The label says what is measured,
// in what unit and against what.
namespace kestrel::bench {

// The target: measured at most mostTimes × baseline.
void HoldToBaseline(benchmark::State& state, const std::string& label, double measured,
                    double baseline, double mostTimes);

// The target: measured at most bound; a baseline, when given, is shown beside it.
void HoldToBound(benchmark::State& state, const std::string& label, double measured, double bound,
                 double baseline = 0);

}  // namespace kestrel::bench
