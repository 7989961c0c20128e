// The logbook kwdesk on a large logbook, run as the operator meets it: handed control by
// kwstart, it checks and repairs its files and shows the default record; an add goes from the
// command key to the next add's form. Each benchmark reports the system calls and syncs of the
// files per run; the cost of an add is that of BM_AddContact less that of BM_StartUp.
#include <benchmark/benchmark.h>

#include "platform/io_counters.hpp"
#include "startup/start_values.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

// A logbook of `records` records (the default record and the contacts) under a balanced
// index, and kwdesk handed control to it; the menu it leaves for ends the run.
class Desk {
public:
    explicit Desk(int records) {
        testing::LogbookFixture files(harness.folder.Path());
        files.WriteContacts(testing::RandomContacts(records - 1, 1989));
        files.WriteBalancedIndex();
        files.WriteDeletedList(records, {});
        files.Write("KWOWNER.DAT", testing::OwnerRecord());
        harness.Probe("kwhub");
        harness.suite->Register("caller", [](Context& ctx) {
            SetStartValues(ctx.st);
            HandOver(ctx.st, "kwdesk");
        });
    }

    void Run(benchmark::State& state, const std::string& keys) {
        harness.keys.Press(keys);
        std::uint64_t calls = FileCounters().SystemCalls();
        std::uint64_t syncs = FileCounters().syncs;
        harness.Run("caller");
        systemCalls += static_cast<double>(FileCounters().SystemCalls() - calls);
        this->syncs += static_cast<double>(FileCounters().syncs - syncs);
        if (!harness.keys.Empty() || !harness.WasProbed("kwhub")) state.SkipWithError("no menu");
    }

    void Report(benchmark::State& state) const {
        using benchmark::Counter;
        state.counters["system_calls"] = Counter(systemCalls, Counter::kAvgIterations);
        state.counters["syncs"] = Counter(syncs, Counter::kAvgIterations);
    }

    testing::SuiteHarness harness;
    double systemCalls = 0;
    double syncs = 0;
};

void BM_StartUp(benchmark::State& state) {
    Desk desk(9999);
    for (auto _ : state)
        desk.Run(state, "{Esc}");
    desk.Report(state);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// Each add makes the logbook one contact longer, from 5,000 records on.
void BM_AddContact(benchmark::State& state) {
    Desk desk(5000);
    std::vector<testing::Contact> added = testing::RandomContacts(5000, 7);
    std::size_t next = 0;
    for (auto _ : state)
        desk.Run(state, "A" + added[next++ % added.size()].call + "{Enter}{Esc}Y{Esc}{Esc}");
    desk.Report(state);
}
BENCHMARK(BM_AddContact)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
