// The logbook kwdesk on 200,000 contacts, each measure held against its target: the start to
// the first screen, the records a find and a step read per level of the index tree and the
// tree's depth, the syncs of an add, and a browse that matches nothing against one read of the
// contact file. The logbook and its index are made at run time by the logbook's own rebuild.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <random>

#include "common/large_logbook.hpp"
#include "common/target_report.hpp"
#include "engine/start_values.hpp"
#include "platform/io_counters.hpp"
#include "shared/call_key.hpp"
#include "shared/key_index.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

constexpr int kSmallContacts = 9998;  // the most a logbook of the original kind holds

// A logbook of contacts under its rebuilt index, and kwdesk handed control to it.
class Desk {
public:
    explicit Desk(int contacts) : contacts_(bench::LargeContacts(contacts)) {
        bench::WriteLogbookFiles(harness.folder.Path(), contacts_);
        fault = bench::RebuildIndex(harness.folder.Path(), contacts_.size());
    }

    // One run of kwdesk with keys, from its start to the menu; its time in milliseconds.
    double Run(benchmark::State& state, const std::string& keys) {
        harness.NewProcess();
        harness.suite->Register("caller", [](Context& ctx) {
            SetStartValues(ctx.st);
            return HandOver(ctx.st, "kwdesk");
        });
        bool menu = false;
        harness.suite->Register("kwhub", [&menu](Context&) {
            menu = true;
            return EndRun(0);
        });
        harness.keys.Press(keys);
        const auto start = std::chrono::steady_clock::now();
        try {
            harness.Run("caller");
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (!harness.keys.Empty() || !menu) {
            state.SkipWithError(
                ("kwdesk did not reach the menu; line 25: " + harness.Row(25)).c_str());
        }
        harness.NewProcess();  // the end of the run releases the journal
        return ms;
    }

    const std::vector<std::string>& Contacts() const { return contacts_; }
    std::filesystem::path ContactFile() const { return harness.folder.Path() / "HCONTACT.DAT"; }

    std::vector<std::string> contacts_;
    testing::SuiteHarness harness;
    std::string fault;
};

Desk& LargeDesk() {
    static Desk desk(bench::LargeContactCount());
    return desk;
}

bool Usable(benchmark::State& state, const Desk& desk) {
    if (desk.fault.empty()) return true;
    state.SkipWithError(desk.fault.c_str());
    return false;
}

void BM_StartToFirstScreen(benchmark::State& state) {
    Desk& large = LargeDesk();
    if (!Usable(state, large)) return;
    Desk small(kSmallContacts);
    double largeMs = 1e300;
    double smallMs = 1e300;
    for (auto _ : state) {
        largeMs = std::min(largeMs, large.Run(state, "{Esc}"));
        smallMs = std::min(smallMs, small.Run(state, "{Esc}"));
    }
    bench::HoldToBound(state, "ms, start to first screen and back | the same at 9,998 contacts",
                       largeMs, 5.0, smallMs);
}
BENCHMARK(BM_StartToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// The index opened as kwdesk has it, with each record's parent read from the key file.
class OpenIndex {
public:
    explicit OpenIndex(Desk& desk) : ctx(desk.harness.Start()) {
        testing::LogbookFixture files(desk.harness.folder.Path());
        for (const testing::KeyRow& row : files.KeyRows())
            parent[row.record] = row.parent;
        ctx.st.fileSelector = kContactFile;
        ctx.st.keyFileSelector = 1;
        OpenDataFile(ctx);
        ctx.st.recordCount[kContactFile] = static_cast<double>(desk.Contacts().size() + 1);
        OpenKeyFile(ctx);
    }

    // Levels from the header (level 0) down to record r.
    int Depth(RecordNumber r) const {
        int depth = 0;
        for (; r > 1 && depth <= static_cast<int>(parent.size()); ++depth)
            r = parent.at(static_cast<int>(r));
        return depth;
    }

    Context ctx;
    std::map<int, int> parent;
};

void BM_FindReadsPerLevel(benchmark::State& state) {
    Desk& desk = LargeDesk();
    if (!Usable(state, desk)) return;
    OpenIndex index(desk);
    std::mt19937 random(7);
    double reads = 0;
    double levels = 0;
    for (auto _ : state) {
        const std::string& contact = desk.Contacts()[random() % desk.Contacts().size()];
        const std::string key = CallKeyOf(contact);
        const std::uint64_t before = index.ctx.files.recordsRead;
        const IndexFound found = IndexSearch(index.ctx, key, kContactFile);
        reads += static_cast<double>(index.ctx.files.recordsRead - before);
        if (!found.Found()) state.SkipWithError("a key of the logbook was not found");
        levels += index.Depth(found.node) + 1;
    }
    bench::HoldToBound(state, "records read per tree level of a find", reads / levels, 2.0);
}
BENCHMARK(BM_FindReadsPerLevel);

void BM_StepReadsPerLevel(benchmark::State& state) {
    Desk& desk = LargeDesk();
    if (!Usable(state, desk)) return;
    OpenIndex index(desk);
    RecordNumber at = 1;
    double reads = 0;
    double levels = 0;
    for (auto _ : state) {
        const std::uint64_t before = index.ctx.files.recordsRead;
        const IndexFound next = IndexNext(index.ctx, at);
        reads += static_cast<double>(index.ctx.files.recordsRead - before);
        const RecordNumber to = next.node == 0 ? 1 : next.node;
        // The levels between the two nodes, up to where their paths meet and down again.
        RecordNumber a = at, b = to;
        int da = index.Depth(a), db = index.Depth(b), crossed = 1;
        for (; da > db; --da, ++crossed)
            a = index.parent.at(static_cast<int>(a));
        for (; db > da; --db, ++crossed)
            b = index.parent.at(static_cast<int>(b));
        for (; a != b; crossed += 2) {
            a = index.parent.at(static_cast<int>(a));
            b = index.parent.at(static_cast<int>(b));
        }
        levels += crossed;
        at = to;
    }
    bench::HoldToBound(state, "records read per tree level crossed by a step", reads / levels, 2.0);
}
BENCHMARK(BM_StepReadsPerLevel);

void BM_TreeDepth(benchmark::State& state) {
    Desk& desk = LargeDesk();
    if (!Usable(state, desk)) return;
    OpenIndex index(desk);
    int deepest = 0;
    for (auto _ : state) {
        for (const auto& [record, up] : index.parent)
            deepest = std::max(deepest, index.Depth(record));
    }
    const double n = static_cast<double>(desk.Contacts().size());
    bench::HoldToBound(state, "levels of the tree below its header | log2 n", deepest,
                       1.45 * std::log2(n), std::log2(n));
}
BENCHMARK(BM_TreeDepth)->Iterations(1);

// Syncs of the adds of one run of kwdesk, per add: a run of one add, where the first change of
// a run also makes its journal, and a run of ten.
void BM_AddSyncs(benchmark::State& state) {
    Desk& desk = LargeDesk();
    if (!Usable(state, desk)) return;
    const int adds = static_cast<int>(state.range(0));
    const std::vector<testing::Contact> added = testing::RandomContacts(100, 7);
    std::size_t next = 0;
    double most = 0;
    for (auto _ : state) {
        const auto bytes = std::filesystem::file_size(desk.ContactFile());
        std::string keys = "A";
        for (int i = 0; i < adds; ++i)
            keys += added[next++ % added.size()].call + "{Enter}{Esc}Y";
        const std::uint64_t before = FileCounters().syncs;
        desk.Run(state, keys + "{Esc}{Esc}");
        most = std::max(most, static_cast<double>(FileCounters().syncs - before) / adds);
        if (std::filesystem::file_size(desk.ContactFile()) !=
            bytes + static_cast<std::uintmax_t>(adds) * contact_record::kLength)
            state.SkipWithError("not every contact was added");
    }
    bench::HoldToBound(state,
                       "syncs per add, a run of kwdesk making " + std::to_string(adds) +
                           (adds == 1 ? " add" : " adds"),
                       most, 5.0);
}
BENCHMARK(BM_AddSyncs)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);

// A browse of the city line for a text no contact holds, read to the end of the file, where it
// says so; the start alone is measured beside it and taken off.
void BM_BrowseNoMatch(benchmark::State& state) {
    Desk& desk = LargeDesk();
    if (!Usable(state, desk)) return;
    const std::filesystem::path contacts = desk.ContactFile();
    const double baseline = bench::BestMilliseconds(5, [&contacts] { bench::ReadOnce(contacts); });
    double browse = 1e300;
    for (auto _ : state) {
        const double start = desk.Run(state, "{Esc}");
        const double whole =
            desk.Run(state, "B{Down}{Down}{Down}{Down}{Down}QQQQ{Enter}{Enter}{Esc}");
        browse = std::min(browse, std::max(0.0, whole - start));
    }
    bench::HoldToBaseline(state, "ms, a browse that matches nothing | read the contact file once",
                          browse, baseline, 5.0);
}
BENCHMARK(BM_BrowseNoMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
