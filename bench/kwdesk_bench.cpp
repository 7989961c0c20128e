// The logbook kwdesk on a large logbook, run as the operator meets it: handed control by
// kwstart, it checks and repairs its files and shows the default record; commands go from the
// command key to the next command. Each run is a process of its own (its folder locked, its
// journal made and released). Each benchmark reports the system calls and syncs of the files
// per run; the series report the syncs per command, which is what a command costs once the
// run has made its journal (the first change of a run forces the folder out once more).
#include <benchmark/benchmark.h>

#include "engine/start_values.hpp"
#include "platform/io_counters.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

constexpr int kSeries = 20;  // commands in one run of a series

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
    }

    // One run of kwdesk with keys, making `commands` changes.
    void Run(benchmark::State& state, const std::string& keys, int commands = 1) {
        harness.NewProcess();
        harness.suite->Register("caller", [](Context& ctx) {
            SetStartValues(ctx.st);
            return HandOver(ctx.st, "kwdesk");
        });
        harness.keys.Press(keys);
        std::uint64_t calls = FileCounters().SystemCalls();
        std::uint64_t syncs = FileCounters().syncs;
        harness.Run("caller");
        harness.NewProcess();  // the end of the run releases the journal
        systemCalls += static_cast<double>(FileCounters().SystemCalls() - calls);
        this->syncs += static_cast<double>(FileCounters().syncs - syncs);
        this->commands += commands;
        if (!harness.keys.Empty() || !harness.WasProbed("kwhub")) state.SkipWithError("no menu");
    }

    void Report(benchmark::State& state) const {
        using benchmark::Counter;
        state.counters["system_calls"] = Counter(systemCalls, Counter::kAvgIterations);
        state.counters["syncs"] = Counter(syncs, Counter::kAvgIterations);
        state.counters["syncs_per_command"] = commands == 0 ? 0.0 : syncs / commands;
    }

    testing::SuiteHarness harness;
    double systemCalls = 0;
    double syncs = 0;
    double commands = 0;
};

void BM_StartUp(benchmark::State& state) {
    Desk desk(9999);
    for (auto _ : state)
        desk.Run(state, "{Esc}", 0);
    desk.Report(state);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// Each add makes the logbook one contact longer, from 5,000 records on: a run of one add.
void BM_AddContact(benchmark::State& state) {
    Desk desk(5000);
    std::vector<testing::Contact> added = testing::RandomContacts(5000, 7);
    std::size_t next = 0;
    for (auto _ : state)
        desk.Run(state, "A" + added[next++ % added.size()].call + "{Enter}{Esc}Y{Esc}{Esc}");
    desk.Report(state);
}
BENCHMARK(BM_AddContact)->Unit(benchmark::kMillisecond)->Iterations(1000);

// A run of kSeries adds, as the add series of the A command makes them.
void BM_AddSeries(benchmark::State& state) {
    Desk desk(5000);
    std::vector<testing::Contact> added = testing::RandomContacts(5000, 7);
    std::size_t next = 0;
    for (auto _ : state) {
        std::string keys = "A";
        for (int i = 0; i < kSeries; ++i)
            keys += added[next++ % added.size()].call + "{Enter}{Esc}Y";
        desk.Run(state, keys + "{Esc}{Esc}", kSeries);
    }
    desk.Report(state);
}
BENCHMARK(BM_AddSeries)->Unit(benchmark::kMillisecond)->Iterations(100);

// kSeries changes of entry 1: its date, or its call and with it its place in the index.
void BM_ChangeSeries(benchmark::State& state) {
    const bool newKey = state.range(0) != 0;
    Desk desk(5000);
    for (auto _ : state) {
        std::string keys = "N";
        for (int i = 0; i < kSeries; ++i) {
            keys += newKey ? std::string("C{CtrlEnd}W") + (i % 2 ? "7" : "8") + "AAA{Enter}{Esc}Y"
                           : std::string("C{Enter}{CtrlEnd}0") + (i % 2 ? "1" : "2") +
                                 "0289{Enter}{Esc}Y";
        }
        desk.Run(state, keys + "{Esc}", kSeries);
    }
    desk.Report(state);
}
BENCHMARK(BM_ChangeSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(100);

// kSeries deletes of entries that follow one another, each run from where the last one ended.
void BM_DeleteSeries(benchmark::State& state) {
    Desk desk(5000);
    int entry = 1;
    for (auto _ : state) {
        std::string keys = "G" + std::to_string(entry) + "{Enter}";
        entry += kSeries;
        for (int i = 0; i < kSeries; ++i)
            keys += "DYN";
        desk.Run(state, keys + "{Esc}", kSeries);
    }
    desk.Report(state);
}
BENCHMARK(BM_DeleteSeries)->Unit(benchmark::kMillisecond)->Iterations(100);

// kSeries QSL toggles of entry 1.
void BM_ToggleSeries(benchmark::State& state) {
    Desk desk(5000);
    for (auto _ : state) {
        std::string keys = "N";
        for (int i = 0; i < kSeries; ++i)
            keys += "QS";
        desk.Run(state, keys + "{Esc}", kSeries);
    }
    desk.Report(state);
}
BENCHMARK(BM_ToggleSeries)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
