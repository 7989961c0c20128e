// The index rebuild of a logbook on disk, run as the logbook asks for it: kwrank5 sorts the
// records of HCONTACT.DAT into QXALPHA.KEY with its progress screens on the scripted terminal,
// and kwrank2 builds HCONTACT.KEY from it and puts it in place of the old one; the menu it hands
// control to ends the run. Against it, in the same run, a baseline that reads the contact file
// once in order and sorts its (key, record) pairs with std::sort. The rebuild reports its time,
// the baseline's, their ratio, the file system calls per record, the syncs to stable storage and
// how much the peak memory of the process grew while it ran; it runs on a full logbook of the
// narrow key file (9,999 records: the default record and 9,998 contacts), on one of 50,000 and
// on one of 200,000 records (51 MB of contacts), each without deleted contacts and with every
// tenth deleted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench_timing.hpp"
#include "engine/start_values.hpp"
#include "platform/io_counters.hpp"
#include "platform/record_file.hpp"
#include "shared/call_key.hpp"
#include "shared/record_layout.hpp"
#include "support/logbook_fixture.hpp"
#include "support/peak_memory.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

constexpr int kFullNarrowLogbook = 9999;
constexpr int kMiddleLogbook = 50000;
constexpr int kLargeLogbook = 200000;
constexpr std::size_t kBlockRecords = 256;

using bench::Clock;
using bench::Milliseconds;

// A logbook of records on disk with its deleted-entry list, every n-th contact deleted (none
// for 0); the rebuild is asked for as the logbook asks for it when it leaves a new logbook.
class Logbook {
public:
    Logbook(int records, int deletedEvery) : records_(records) {
        testing::LogbookFixture files(harness.folder.Path());
        std::vector<testing::Contact> contacts = testing::RandomContacts(records - 1, 1989);
        for (std::size_t i = 0; deletedEvery > 0 && i < contacts.size(); i += deletedEvery)
            contacts[i] = {.call = ""};
        files.WriteContacts(contacts);
        files.WriteDeletedList(records, {});
        harness.Probe("kwhub");
        harness.suite->Register("caller", [records](Context& ctx) {
            SetStartValues(ctx.st);
            ctx.st.recordCount[1] = records;
            ctx.st.actionCode = 411;
            return HandOver(ctx.st, "kwrank5");
        });
        // A logbook past the narrow key file gets the wide one once, the operator told so, before
        // the runs that are timed; each of those then rebuilds a wide index into the wide form.
        if (records > kFullNarrowLogbook) {
            harness.keys.Press("{Enter}");
            harness.Run("caller");
        }
    }
    std::filesystem::path Contacts() const { return harness.folder.Path() / "HCONTACT.DAT"; }
    int Records() const { return records_; }

    testing::SuiteHarness harness;

private:
    int records_;
};

// Reads every record once in order, in blocks, and sorts the pairs (key, record).
std::size_t BaselineSort(const Logbook& logbook) {
    const int records = logbook.Records();
    RecordFile file = RecordFile::Open(logbook.Contacts(), contact_record::kLength);
    std::vector<std::pair<std::string, int>> pairs;
    pairs.reserve(static_cast<std::size_t>(records));
    std::string block;
    for (int first = 1; first <= records; first += static_cast<int>(kBlockRecords)) {
        file.ReadRecords(static_cast<std::uint64_t>(first), kBlockRecords, block);
        for (std::size_t i = 0; i < kBlockRecords && first + static_cast<int>(i) <= records; ++i) {
            std::string_view record(block.data() + i * contact_record::kLength,
                                    contact_record::kLength);
            pairs.emplace_back(CallKeyOf(record), first + static_cast<int>(i));
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs.size();
}

void BM_ReadAndStdSortBaseline(benchmark::State& state) {
    Logbook logbook(static_cast<int>(state.range(0)), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(BaselineSort(logbook));
}
BENCHMARK(BM_ReadAndStdSortBaseline)
    ->ArgName("records")
    ->Arg(kFullNarrowLogbook)
    ->Arg(kMiddleLogbook)
    ->Arg(kLargeLogbook)
    ->Unit(benchmark::kMillisecond);

void BM_Rebuild(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    Logbook logbook(records, static_cast<int>(state.range(1)));
    Clock::duration rebuilding{}, baseline{};
    double systemCalls = 0;
    double syncs = 0;
    double peakGrowth = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(BaselineSort(logbook));
        baseline += Clock::now() - start;

        std::uint64_t calls = FileCounters().SystemCalls();
        std::uint64_t synced = FileCounters().syncs;
        testing::PeakMemory memory;
        start = Clock::now();
        logbook.harness.Run("caller");
        rebuilding += Clock::now() - start;
        peakGrowth = std::max(peakGrowth, memory.GrowthMegabytes());
        systemCalls += static_cast<double>(FileCounters().SystemCalls() - calls);
        syncs += static_cast<double>(FileCounters().syncs - synced);
        if (!logbook.harness.WasProbed("kwhub")) state.SkipWithError("the rebuild did not end");
    }
    double runs = static_cast<double>(state.iterations());
    double rebuildMs = Milliseconds(rebuilding) / runs;
    double baselineMs = Milliseconds(baseline) / runs;
    state.counters["rebuild_ms"] = rebuildMs;
    state.counters["baseline_ms"] = baselineMs;
    state.counters["ratio_to_baseline"] = rebuildMs / baselineMs;
    state.counters["system_calls_per_record"] = systemCalls / runs / records;
    state.counters["syncs"] = syncs / runs;
    state.counters["peak_growth_mb"] = peakGrowth;
}
BENCHMARK(BM_Rebuild)
    ->ArgNames({"records", "deleted_every"})
    ->ArgsProduct({{kFullNarrowLogbook, kMiddleLogbook, kLargeLogbook}, {0, 10}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
