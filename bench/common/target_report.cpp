/*
 * Publishes a measurement and whether it met its target as benchmark counters. Both public
 * functions decide the verdict themselves and leave the writing to Put.
 */
#include "common/target_report.hpp"

namespace kestrel::bench {

namespace {

void Put(benchmark::State& state, const std::string& label, double measured, double baseline,
         double target, bool bound, bool holds) {
    state.SetLabel(label);
    state.counters["measured"] = measured;
    state.counters["baseline"] = baseline;
    // The test keeps a baseline of 0 from being divided by.
    state.counters["ratio"] = baseline > 0 ? measured / baseline : 0;
    state.counters["target"] = target;
    state.counters["target_is_bound"] = bound ? 1 : 0;
    state.counters["pass"] = holds ? 1 : 0;
}

}  // namespace

void HoldToBaseline(benchmark::State& state, const std::string& label, double measured,
                    double baseline, double mostTimes) {
    // With mostTimes at 3, a measurement of 30 against a baseline of 10 just holds.
    Put(state, label, measured, baseline, mostTimes, false, measured <= mostTimes * baseline);
}

void HoldToBound(benchmark::State& state, const std::string& label, double measured, double bound,
                 double baseline) {
    Put(state, label, measured, baseline, bound, true, measured <= bound);
}

}  // namespace kestrel::bench
