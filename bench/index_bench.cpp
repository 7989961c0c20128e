// The key index on a full logbook: 9,999 records (the default record and 9,998 contacts, all
// that links of four digits can hold) under a balanced index as the sort programs build it.
// Each benchmark reports per operation the records read and written, the system calls made
// (syncs among them), and the system calls per record read or written; the search also its
// reads per tree level, counting the header as level 0.
#include <benchmark/benchmark.h>

#include <map>
#include <random>

#include "platform/io_counters.hpp"
#include "shared/call_key.hpp"
#include "shared/context.hpp"
#include "shared/key_index.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

constexpr int kRecords = 9999;

// The logbook, opened as kwdesk has it.
class Logbook {
public:
    Logbook() : ctx(harness.Start()) {
        testing::LogbookFixture files(harness.folder.Path());
        files.WriteContacts(testing::RandomContacts(kRecords - 1, 1989));
        files.WriteBalancedIndex();
        std::string records = files.Read("HCONTACT.DAT");
        for (const testing::KeyRow& row : files.KeyRows()) {
            parent[row.record] = row.parent;
            std::string_view record = std::string_view(records).substr(
                static_cast<std::size_t>(row.record - 1) * contact_record::kLength);
            key[row.record] = CallKeyOf(record);
        }
        ctx.st.fileSelector = kContactFile;
        ctx.st.keyFileSelector = 1;
        OpenDataFile(ctx);
        ctx.st.recordCount[kContactFile] = kRecords;
        OpenKeyFile(ctx);
    }

    // Levels from the header (level 0) down to record r.
    int Depth(int r) const { return r == 1 ? 0 : 1 + Depth(parent.at(r)); }

    testing::SuiteHarness harness;
    Context ctx;
    std::map<int, int> parent;
    std::map<int, std::string> key;
};

Logbook& TheLogbook() {
    static Logbook logbook;
    return logbook;
}

// Records and system calls of the measured operations only.
class Meter {
public:
    explicit Meter(Context& ctx) : ctx_(ctx) {}
    void Start() {
        reads_ = ctx_.files.recordsRead;
        writes_ = ctx_.files.recordsWritten;
        calls_ = FileCounters().SystemCalls();
        syncs_ = FileCounters().syncs;
    }
    void Stop() {
        recordsRead += ctx_.files.recordsRead - reads_;
        recordsWritten += ctx_.files.recordsWritten - writes_;
        systemCalls += FileCounters().SystemCalls() - calls_;
        syncs += FileCounters().syncs - syncs_;
    }
    void Report(benchmark::State& state) const {
        using benchmark::Counter;
        state.counters["records_read"] = Counter(recordsRead, Counter::kAvgIterations);
        state.counters["records_written"] = Counter(recordsWritten, Counter::kAvgIterations);
        state.counters["system_calls"] = Counter(systemCalls, Counter::kAvgIterations);
        state.counters["syncs"] = Counter(syncs, Counter::kAvgIterations);
        // The one sync that forces a change out is the operation's, not a record's.
        state.counters["calls_per_record"] = (systemCalls - syncs) / (recordsRead + recordsWritten);
    }

    double recordsRead = 0;
    double recordsWritten = 0;
    double systemCalls = 0;
    double syncs = 0;

private:
    Context& ctx_;
    std::uint64_t reads_ = 0, writes_ = 0, calls_ = 0, syncs_ = 0;
};

int RandomContact(std::mt19937& random) {
    return 2 + static_cast<int>(random() % (kRecords - 1));
}

void BM_Search(benchmark::State& state) {
    Logbook& book = TheLogbook();
    std::mt19937 random(7);
    Meter meter(book.ctx);
    double levels = 0;
    for (auto _ : state) {
        const std::string& key = book.key.at(RandomContact(random));
        meter.Start();
        const IndexFound search = IndexSearch(book.ctx, key, kContactFile);
        meter.Stop();
        if (!search.Found()) state.SkipWithError("a key was not found");
        levels += book.Depth(static_cast<int>(search.node)) + 1;
    }
    meter.Report(state);
    state.counters["reads_per_level"] = meter.recordsRead / levels;
}
BENCHMARK(BM_Search);

void BM_Next(benchmark::State& state) {
    Logbook& book = TheLogbook();
    Meter meter(book.ctx);
    RecordNumber p = 1;
    for (auto _ : state) {
        meter.Start();
        const IndexFound next = IndexNext(book.ctx, p);
        meter.Stop();
        p = next.node == 0 ? 1 : next.node;
    }
    meter.Report(state);
}
BENCHMARK(BM_Next);

// Insert and delete each unlink or relink a random contact, and put it back untimed.
IndexStatus Relink(Logbook& book, int r, bool link) {
    return link ? IndexInsert(book.ctx, book.key.at(r), r) : IndexDelete(book.ctx, r);
}

void BM_Insert(benchmark::State& state) {
    Logbook& book = TheLogbook();
    std::mt19937 random(11);
    Meter meter(book.ctx);
    for (auto _ : state) {
        state.PauseTiming();
        int r = RandomContact(random);
        Relink(book, r, false);
        state.ResumeTiming();
        meter.Start();
        const IndexStatus status = Relink(book, r, true);
        meter.Stop();
        if (status != IndexStatus::Ok) state.SkipWithError("insert refused");
    }
    meter.Report(state);
}
BENCHMARK(BM_Insert);

void BM_Delete(benchmark::State& state) {
    Logbook& book = TheLogbook();
    std::mt19937 random(13);
    Meter meter(book.ctx);
    for (auto _ : state) {
        int r = RandomContact(random);
        meter.Start();
        const IndexStatus status = Relink(book, r, false);
        meter.Stop();
        if (status != IndexStatus::Ok) state.SkipWithError("delete refused");
        state.PauseTiming();
        Relink(book, r, true);
        state.ResumeTiming();
    }
    meter.Report(state);
}
BENCHMARK(BM_Delete);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
