// The rollback journal on this disk: the journal of a typical add (a contact appended, two key
// records and the deleted-entry list's count and top overwritten, a key record appended)
// written and emptied, as each operation of a run after its first does it; and the whole add
// with it, the five records written and the three files forced out. Each benchmark reports the
// system calls and syncs per run.
#include <benchmark/benchmark.h>

#include "platform/io_counters.hpp"
#include "platform/journal.hpp"
#include "platform/record_file.hpp"
#include "shared/journaled_files.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

constexpr int kContacts = 5000;

class JournaledAdd {
public:
    JournaledAdd()
        : contacts_(Open("HCONTACT.DAT", 255)),
          keys_(Open("HCONTACT.KEY", 13)),
          list_(Open("QXDELF01.DAT", 8)),
          journal_(folder_.Path(), JournaledFiles()) {}

    // What the add is about to change: the contact appended, the key records 1 and 40 and the
    // list's first two records overwritten, and a key record appended.
    std::vector<JournaledFile> Journal() const {
        std::vector<JournaledFile> files = {{"HCONTACT.DAT", contacts_.Length(), 255},
                                            {"HCONTACT.KEY", keys_.Length(), 13},
                                            {"QXDELF01.DAT", list_.Length(), 8}};
        const std::uint64_t next = contacts_.Length() / 255 + 1;
        files[0].Change((next - 1) * 255, {}, std::string(255, 'C'));
        std::string bytes;
        for (auto [record, fill] : {std::pair{std::uint64_t{1}, 'H'}, {40, 'P'}}) {
            keys_.Read(record, bytes);
            files[1].Change((record - 1) * 13, bytes, std::string(13, fill));
        }
        files[1].Change((next - 1) * 13, {}, std::string(13, 'N'));
        for (auto [record, fill] : {std::pair{std::uint64_t{1}, 'N'}, {2, 'T'}}) {
            list_.Read(record, bytes);
            files[2].Change((record - 1) * 8, bytes, std::string(8, fill));
        }
        return files;
    }

    void Add() {
        std::uint64_t next = contacts_.Length() / 255 + 1;
        contacts_.Write(next, std::string(255, 'C'));
        keys_.Write(1, std::string(13, 'H'));
        keys_.Write(40, std::string(13, 'P'));
        keys_.Write(next, std::string(13, 'N'));
        list_.Write(1, std::string(8, 'N'));
        list_.Write(2, std::string(8, 'T'));
        contacts_.Sync();
        keys_.Sync();
        list_.Sync();
    }

    void Run(bool withAdd) {
        std::uint64_t calls = FileCounters().SystemCalls();
        std::uint64_t syncs = FileCounters().syncs;
        journal_.Write(Journal());
        if (withAdd) Add();
        journal_.Clear();
        systemCalls_ += static_cast<double>(FileCounters().SystemCalls() - calls);
        syncs_ += static_cast<double>(FileCounters().syncs - syncs);
    }

    void Report(benchmark::State& state) const {
        using benchmark::Counter;
        state.counters["system_calls"] = Counter(systemCalls_, Counter::kAvgIterations);
        state.counters["syncs"] = Counter(syncs_, Counter::kAvgIterations);
        state.counters["journal_bytes"] = static_cast<double>(EncodeJournal(Journal()).size());
    }

private:
    RecordFile Open(const std::string& name, std::size_t length) {
        RecordFile file = RecordFile::Open(folder_.Path() / name, length);
        for (int record = 1; record <= (length == 8 ? 2 : kContacts); ++record) {
            file.Write(record, std::string(length, 'a'));
        }
        file.Sync();
        return file;
    }

    testing::TempDir folder_;
    RecordFile contacts_;
    RecordFile keys_;
    RecordFile list_;
    RollbackJournal journal_;
    double systemCalls_ = 0;
    double syncs_ = 0;
};

void BM_JournalWriteAndClear(benchmark::State& state) {
    JournaledAdd add;
    for (auto _ : state)
        add.Run(false);
    add.Report(state);
}
BENCHMARK(BM_JournalWriteAndClear)->Unit(benchmark::kMillisecond);

void BM_JournaledAdd(benchmark::State& state) {
    JournaledAdd add;
    for (auto _ : state)
        add.Run(true);
    add.Report(state);
}
BENCHMARK(BM_JournaledAdd)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
