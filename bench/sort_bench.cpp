// The pure core of an index rebuild on a full logbook of 9,999 records (the default record and
// 9,998 contacts): the section sort of the contact file into the sorted record list, then the
// key tree build from that list, all in memory. Against it, a baseline that reads every record
// once in order and sorts its (key, record) pairs with std::sort. Each core benchmark reports
// its sort and tree times and its ratio to the baseline; the baseline reports its own time.
// Besides random calls (order:0) the core runs on records already in key order (1), in reverse
// key order (2) and on one call throughout (3): inputs on which the steps of the section
// quicksort take n * n / 2 comparisons.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "bench_timing.hpp"
#include "engine/index_sort_scheme.hpp"
#include "engine/section_sort.hpp"
#include "engine/tree_build.hpp"
#include "shared/call_key.hpp"
#include "shared/record_layout.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

constexpr int kRecords = 9999;

using bench::Clock;
using bench::Milliseconds;

std::string CallKeyOf(const std::string& record) {
    return FieldText(record, contact_record::kCallKey);
}

enum class Order { Random, ByKey, Reversed, OneCall };

std::vector<std::string> Logbook(Order order) {
    std::vector<testing::Contact> contacts = testing::RandomContacts(kRecords - 1, 1989);
    if (order == Order::OneCall) std::fill(contacts.begin(), contacts.end(), contacts.front());
    std::vector<std::string> records{
        testing::RecordWith(contact_record::kLength, {{contact_record::kDate, "06-01-89"}})};
    for (const testing::Contact& contact : contacts)
        records.push_back(testing::ContactRecord(contact));
    if (order == Order::ByKey || order == Order::Reversed) {
        std::stable_sort(records.begin() + 1, records.end(),
                         [](const auto& a, const auto& b) { return CallKeyOf(a) < CallKeyOf(b); });
    }
    if (order == Order::Reversed) std::reverse(records.begin() + 1, records.end());
    return records;
}

class Records : public RecordSource, public FileUpkeep {
public:
    explicit Records(std::vector<std::string> records) : records_(std::move(records)) {}
    RecordNumber RecordCount() const override { return static_cast<RecordNumber>(records_.size()); }
    void Read(RecordNumber record, std::string& bytes) override {
        bytes = records_[static_cast<std::size_t>(record - 1)];
    }
    void ResetDeletedList() override {}
    void ListAsDeleted(RecordNumber) override {}
    void WriteBack(RecordNumber record, std::string_view bytes) override {
        records_[static_cast<std::size_t>(record - 1)] = bytes;
    }

private:
    std::vector<std::string> records_;
};

class Files : public WorkFileSink {
public:
    void Write(const std::string& path, std::string_view text) override { files[path] = text; }
    std::map<std::string, std::string> files;
};

// Reads every record once and sorts the pairs (key, record).
std::vector<std::pair<std::string, int>> BaselineSort(Records& records) {
    std::vector<std::pair<std::string, int>> pairs;
    pairs.reserve(kRecords);
    std::string bytes;
    for (int r = 1; r <= kRecords; ++r) {
        records.Read(r, bytes);
        pairs.emplace_back(CallKeyOf(bytes), r);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The best of many baseline runs, in milliseconds.
double BaselineMilliseconds() {
    static const double best = [] {
        Records records(Logbook(Order::Random));
        double fastest = 1e9;
        for (int run = 0; run < 200; ++run) {
            Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(BaselineSort(records));
            fastest = std::min(fastest, Milliseconds(Clock::now() - start));
        }
        return fastest;
    }();
    return best;
}

void BM_StdSortBaseline(benchmark::State& state) {
    Records records(Logbook(Order::Random));
    for (auto _ : state)
        benchmark::DoNotOptimize(BaselineSort(records));
}
BENCHMARK(BM_StdSortBaseline)->Unit(benchmark::kMillisecond);

void BM_SortAndTree(benchmark::State& state) {
    Records records(Logbook(static_cast<Order>(state.range(0))));
    SortScheme scheme =
        *IndexSortScheme(kContactFile, [](std::string& record) { BuildCallKey(record, ""); });
    SortProgress quiet;
    Clock::duration sorting{}, building{};
    for (auto _ : state) {
        Files files;
        Clock::time_point start = Clock::now();
        SortOutcome sorted = SortRecords({scheme, records, files, quiet, &records, ""});
        Clock::time_point listed = Clock::now();
        KeyTreeBuild tree = BuildKeyTree(kRecords, files.files.at("QXALPHA.KEY"), std::string());
        Clock::time_point built = Clock::now();
        sorting += listed - start;
        building += built - listed;
        if (sorted.listed != kRecords || tree.result != TreeBuildResult::Built) {
            state.SkipWithError("the rebuild did not list every record");
        }
        benchmark::DoNotOptimize(tree.keyFile.data());
    }
    double runs = static_cast<double>(state.iterations());
    double sortMs = Milliseconds(sorting) / runs;
    double treeMs = Milliseconds(building) / runs;
    state.counters["sort_ms"] = sortMs;
    state.counters["tree_ms"] = treeMs;
    state.counters["baseline_ms"] = BaselineMilliseconds();
    state.counters["ratio_to_baseline"] = (sortMs + treeMs) / BaselineMilliseconds();
}
BENCHMARK(BM_SortAndTree)
    ->ArgName("order")
    ->Arg(static_cast<int>(Order::Random))
    ->Arg(static_cast<int>(Order::ByKey))
    ->Arg(static_cast<int>(Order::Reversed))
    ->Arg(static_cast<int>(Order::OneCall))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
