// The logbook's browse over a large logbook, called as the command loop calls it, the end
// notice answered at once. A browse that matches nothing reads every contact once and walks the
// index to its end; one whose only match is the contact of the greatest key walks the whole
// index to it. Each benchmark measures, in the same run, a baseline that reads the contact file
// once from start to end in large blocks, and reports its time against it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "bench_timing.hpp"
#include "engine/start_values.hpp"
#include "logbook/find_browse.hpp"
#include "logbook/logbook.hpp"
#include "platform/io_counters.hpp"
#include "shared/data_files.hpp"
#include "shared/key_index.hpp"
#include "shared/screen_layout.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

using bench::Clock;
using bench::Milliseconds;

constexpr int kCityField = 12;

// A logbook of `records` records under a balanced index, open as kwdesk has it.
class BrowseLogbook {
public:
    explicit BrowseLogbook(int records) : ctx(harness.Start()), files(harness.folder.Path()) {
        SetStartValues(ctx.st);
        std::vector<testing::Contact> contacts = testing::RandomContacts(records - 1, 1989);
        files.WriteContacts(contacts);
        files.WriteBalancedIndex();
        ctx.st.fileSelector = kContactFile;
        LoadLayout(ctx);
        OpenDataFile(ctx);
        CountRecords(ctx);
        ctx.st.keyFileSelector = kContactFile;
        OpenKeyFile(ctx);
    }

    // The contact of the greatest key gets a city no other contact has.
    void MarkLastInKeyOrder() {
        const RecordNumber last =
            IndexSearch(ctx, std::string(8, '\x7f'), kContactFile).lastVisited;
        ReadRecord(ctx, kContactFile, last);
        PutField(RecordBuffer(ctx, kContactFile), contact_record::kCityLine, "ZZZ");
        WriteRecord(ctx, kContactFile, last);
    }

    // One browse forward from the default record for city `value`; the record it shows.
    RecordNumber Browse(const std::string& value) {
        ctx.st.browseField = kCityField;
        ctx.st.browseValue = value;
        ctx.st.browseLength = static_cast<std::int16_t>(value.size());
        SetCurrentContact(ctx, 1);
        harness.keys.Press("{Enter}");
        RecordNumber shown = BrowseForward(ctx);
        while (!harness.keys.Empty())
            harness.keys.WaitKey();
        return shown;
    }

    // The best of a few reads of the whole contact file, front to back, in blocks of 64 KB.
    double BaselineMilliseconds() const {
        double best = 1e9;
        std::vector<char> block(1 << 16);
        for (int i = 0; i < 20; ++i) {
            Clock::time_point start = Clock::now();
            int fd = ::open(files.Path("HCONTACT.DAT").c_str(), O_RDONLY | O_CLOEXEC);
            while (::read(fd, block.data(), block.size()) > 0) {
            }
            ::close(fd);
            best = std::min(best, Milliseconds(Clock::now() - start));
        }
        return best;
    }

    testing::SuiteHarness harness;
    Context ctx;
    testing::LogbookFixture files;
};

void Measure(benchmark::State& state, BrowseLogbook& logbook, const std::string& value) {
    const double baseline = logbook.BaselineMilliseconds();
    double milliseconds = 0;
    std::uint64_t calls = FileCounters().SystemCalls();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(logbook.Browse(value));
        milliseconds += Milliseconds(Clock::now() - start);
    }
    using benchmark::Counter;
    const auto runs = static_cast<double>(state.iterations());
    state.counters["baseline_ms"] = baseline;
    state.counters["run_ms"] = milliseconds / runs;
    state.counters["x_baseline"] = milliseconds / runs / baseline;
    state.counters["system_calls"] =
        static_cast<double>(FileCounters().SystemCalls() - calls) / runs;
}

void BM_BrowseMatchingNothing(benchmark::State& state) {
    BrowseLogbook logbook(static_cast<int>(state.range(0)));
    Measure(state, logbook, "ZZZ");
}
BENCHMARK(BM_BrowseMatchingNothing)->Arg(9999)->Unit(benchmark::kMillisecond);

void BM_BrowseToTheLastKey(benchmark::State& state) {
    BrowseLogbook logbook(static_cast<int>(state.range(0)));
    logbook.MarkLastInKeyOrder();
    Measure(state, logbook, "ZZZ");
}
BENCHMARK(BM_BrowseToTheLastKey)->Arg(9999)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
