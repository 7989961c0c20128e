// The section sort at three sizes: a full logbook of the narrow key file (9,999 records, the
// default record and 9,998 contacts), one of 50,000 and a large one of 200,000 records (51 MB of
// contacts), so that the growth of each cost shows beside its value.
//
// The core, in memory: the index sort of the contact file into the sorted record list followed
// by the key tree build from that list, and the date-order selection. Against
// each, in the same run, a baseline that reads every record once in order and sorts its (key,
// record) pairs with std::sort. Besides random calls (order:0) the index sort runs on records
// already in key order (1), in reverse key order (2) and on one call throughout (3): inputs on
// which the steps of the section quicksort could take n * n / 2 comparisons.
//
// The date-order selection as the menu runs it, on disk: kwrank9 sorts HCONTACT.DAT into
// QXALPHA.KEY with its progress screens on the scripted terminal and hands control to the print,
// which ends the run. Against it, in the same run, a baseline that reads the contact file once,
// sorts the date keys with std::sort and writes the list of their records once. It reports both
// times, their ratio and how much the peak memory of the process grew while it ran.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <random>

#include "bench_timing.hpp"
#include "engine/date_sort_scheme.hpp"
#include "engine/index_sort_scheme.hpp"
#include "engine/section_sort.hpp"
#include "engine/start_values.hpp"
#include "engine/tree_build.hpp"
#include "platform/record_file.hpp"
#include "shared/call_key.hpp"
#include "shared/record_layout.hpp"
#include "shared/sorted_list.hpp"
#include "support/logbook_fixture.hpp"
#include "support/peak_memory.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

constexpr int kFullNarrowLogbook = 9999;
constexpr int kMiddleLogbook = 50000;
constexpr int kLargeLogbook = 200000;
constexpr CivilDate kToday{2026, 12, 20};

using bench::Clock;
using bench::Milliseconds;

std::string CallKeyOf(std::string_view record) {
    return FieldText(record, contact_record::kCallKey);
}

enum class Order { Random, ByKey, Reversed, OneCall };

// Contacts of random calls, each on a random date of 1985 to 2024 at a random time.
std::vector<std::string> ContactRecords(int records, Order order = Order::Random) {
    std::vector<testing::Contact> contacts = testing::RandomContacts(records - 1, 1989);
    if (order == Order::OneCall) std::fill(contacts.begin(), contacts.end(), contacts.front());
    std::mt19937 random(88);
    std::vector<std::string> file{
        testing::RecordWith(contact_record::kLength, {{contact_record::kDate, "06-01-89"}})};
    file.reserve(static_cast<std::size_t>(records));
    auto pick = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    char text[16];
    for (testing::Contact& contact : contacts) {
        const unsigned month = 1 + pick(12), day = 1 + pick(28), year = (85 + pick(40)) % 100;
        std::snprintf(text, sizeof text, "%02u-%02u-%02u", month, day, year);
        contact.date = text;
        std::string record = testing::ContactRecord(contact);
        const unsigned hour = pick(24), minute = pick(60);
        std::snprintf(text, sizeof text, "%02u%02u", hour, minute);
        PutField(record, contact_record::kTimeOn, text);
        file.push_back(std::move(record));
    }
    if (order == Order::ByKey || order == Order::Reversed) {
        std::stable_sort(file.begin() + 1, file.end(),
                         [](const auto& a, const auto& b) { return CallKeyOf(a) < CallKeyOf(b); });
    }
    if (order == Order::Reversed) std::reverse(file.begin() + 1, file.end());
    return file;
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

using KeyOf = std::string (*)(std::string_view record);

std::string DateKeyOf(std::string_view record) {
    return DateTimeKey(record, kToday);
}

// Reads every record once and sorts the pairs (key, record).
std::vector<std::pair<std::string, RecordNumber>> BaselineSort(Records& records, KeyOf key) {
    const RecordNumber count = records.RecordCount();
    std::vector<std::pair<std::string, RecordNumber>> pairs;
    pairs.reserve(static_cast<std::size_t>(count));
    std::string bytes;
    for (RecordNumber r = 1; r <= count; ++r) {
        records.Read(r, bytes);
        pairs.emplace_back(key(bytes), r);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The best of several baseline runs, in milliseconds.
double BaselineMilliseconds(Records& records, KeyOf key) {
    double fastest = 1e9;
    for (int run = 0; run < 10; ++run) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(BaselineSort(records, key));
        fastest = std::min(fastest, Milliseconds(Clock::now() - start));
    }
    return fastest;
}

void BM_StdSortBaseline(benchmark::State& state) {
    Records records(ContactRecords(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(BaselineSort(records, CallKeyOf));
}
BENCHMARK(BM_StdSortBaseline)
    ->ArgName("records")
    ->Arg(kFullNarrowLogbook)
    ->Arg(kMiddleLogbook)
    ->Arg(kLargeLogbook)
    ->Unit(benchmark::kMillisecond);

// The index sort and the tree build after it.
void BM_SortAndTree(benchmark::State& state) {
    const auto records = static_cast<RecordNumber>(state.range(1));
    Records file(ContactRecords(static_cast<int>(records), static_cast<Order>(state.range(0))));
    SortScheme scheme =
        *IndexSortScheme(kContactFile, [](std::string& record) { BuildCallKey(record, ""); });
    SortProgress quiet;
    Clock::duration sorting{}, building{};
    for (auto _ : state) {
        Files files;
        Clock::time_point start = Clock::now();
        SortJob job{scheme, file, files, quiet, &file, ""};
        job.mostRecords = records;
        SortOutcome sorted = SortRecords(job);
        Clock::time_point listed = Clock::now();
        if (sorted.listed != records) state.SkipWithError("the sort did not list every record");
        KeyTreeBuild built = BuildKeyTree(records, files.files.at("QXALPHA.KEY"), std::string());
        if (built.result != TreeBuildResult::Built) state.SkipWithError("no tree was built");
        benchmark::DoNotOptimize(built.keyFile.data());
        building += Clock::now() - listed;
        sorting += listed - start;
    }
    const double runs = static_cast<double>(state.iterations());
    const double sortMs = Milliseconds(sorting) / runs;
    const double treeMs = Milliseconds(building) / runs;
    const double baselineMs = BaselineMilliseconds(file, CallKeyOf);
    state.counters["sort_ms"] = sortMs;
    state.counters["tree_ms"] = treeMs;
    state.counters["baseline_ms"] = baselineMs;
    state.counters["ratio_to_baseline"] = (sortMs + treeMs) / baselineMs;
}
BENCHMARK(BM_SortAndTree)
    ->ArgNames({"order", "records"})
    ->ArgsProduct({{static_cast<int>(Order::Random), static_cast<int>(Order::ByKey),
                    static_cast<int>(Order::Reversed), static_cast<int>(Order::OneCall)},
                   {kFullNarrowLogbook, kMiddleLogbook, kLargeLogbook}})
    ->Unit(benchmark::kMillisecond);

// The date-order selection of every contact, in memory.
void BM_DateOrderCore(benchmark::State& state) {
    const auto records = static_cast<RecordNumber>(state.range(0));
    Records file(ContactRecords(static_cast<int>(records)));
    SortScheme scheme = DateSortScheme(0, kToday);
    SortProgress quiet;
    Clock::duration selecting{};
    for (auto _ : state) {
        Files files;
        Clock::time_point start = Clock::now();
        SortJob job{scheme, file, files, quiet, nullptr, ""};
        job.mostRecords = records;
        if (SortRecords(job).listed != records) state.SkipWithError("a contact was left out");
        selecting += Clock::now() - start;
        benchmark::DoNotOptimize(files.files.at("QXALPHA.KEY").data());
    }
    const double selectMs = Milliseconds(selecting) / static_cast<double>(state.iterations());
    const double baselineMs = BaselineMilliseconds(file, DateKeyOf);
    state.counters["select_ms"] = selectMs;
    state.counters["baseline_ms"] = baselineMs;
    state.counters["ratio_to_baseline"] = selectMs / baselineMs;
}
BENCHMARK(BM_DateOrderCore)
    ->ArgName("records")
    ->Arg(kFullNarrowLogbook)
    ->Arg(kMiddleLogbook)
    ->Arg(kLargeLogbook)
    ->Unit(benchmark::kMillisecond);

// kwrank9 on a logbook on disk, every contact selected; the print it hands to ends the run.
class DatedLogbook {
public:
    explicit DatedLogbook(int records) : records_(records) {
        {
            std::ofstream out(Contacts(), std::ios::binary);
            for (const std::string& record : ContactRecords(records))
                out << record;
        }
        harness.Probe("kwlist");
        harness.suite->Register("caller", [records](Context& ctx) {
            SetStartValues(ctx.st);
            ctx.st.recordCount[1] = records;
            return HandOver(ctx.st, "kwrank9");
        });
    }
    std::filesystem::path Contacts() const { return harness.folder.Path() / "HCONTACT.DAT"; }
    int Records() const { return records_; }

    // Reads the file once in blocks, sorts the date keys of its records and writes the list of
    // their records once; gives the records listed.
    std::size_t Baseline() const {
        constexpr std::size_t kBlockRecords = 256;
        RecordFile file = RecordFile::Open(Contacts(), contact_record::kLength);
        std::vector<std::pair<std::string, RecordNumber>> pairs;
        pairs.reserve(static_cast<std::size_t>(records_));
        std::string block;
        for (RecordNumber first = 1; first <= records_; first += kBlockRecords) {
            file.ReadRecords(static_cast<std::uint64_t>(first), kBlockRecords, block);
            for (std::size_t i = 0;
                 i < kBlockRecords && first + static_cast<RecordNumber>(i) <= records_; ++i) {
                std::string_view record(block.data() + i * contact_record::kLength,
                                        contact_record::kLength);
                pairs.emplace_back(DateKeyOf(record), first + static_cast<RecordNumber>(i));
            }
        }
        std::sort(pairs.begin(), pairs.end());
        std::vector<RecordNumber> order;
        order.reserve(pairs.size());
        for (const auto& pair : pairs)
            order.push_back(pair.second);
        std::ofstream(harness.folder.Path() / "baseline.lst", std::ios::binary)
            << SortedListText(order, ListNumberForm::Plain);
        return order.size();
    }

    testing::SuiteHarness harness;

private:
    int records_;
};

void BM_DateOrderSelection(benchmark::State& state) {
    DatedLogbook logbook(static_cast<int>(state.range(0)));
    Clock::duration selecting{}, baseline{};
    double peakGrowth = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(logbook.Baseline());
        baseline += Clock::now() - start;

        testing::PeakMemory memory;
        logbook.harness.keys.Press("y");
        start = Clock::now();
        logbook.harness.Run("caller");
        selecting += Clock::now() - start;
        peakGrowth = std::max(peakGrowth, memory.GrowthMegabytes());
        if (!logbook.harness.WasProbed("kwlist")) state.SkipWithError("nothing was selected");
    }
    const double runs = static_cast<double>(state.iterations());
    const double selectMs = Milliseconds(selecting) / runs;
    const double baselineMs = Milliseconds(baseline) / runs;
    state.counters["select_ms"] = selectMs;
    state.counters["baseline_ms"] = baselineMs;
    state.counters["ratio_to_baseline"] = selectMs / baselineMs;
    state.counters["peak_growth_mb"] = peakGrowth;
}
BENCHMARK(BM_DateOrderSelection)
    ->ArgName("records")
    ->Arg(kFullNarrowLogbook)
    ->Arg(kMiddleLogbook)
    ->Arg(kLargeLogbook)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
