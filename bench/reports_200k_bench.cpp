// The reports on 200,000 contacts, each held against its target in the same run: the QSL totals
// (kwtally from the menu, counting every record and paging through the table) against one read
// of the contact file; the menu's PL whole (kwrank9's date-order selection of every contact,
// then kwlist printing them with the note line to a file printer) against reading the contact
// file, sorting its date keys and writing the print job once.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "common/folder_suite.hpp"
#include "common/large_logbook.hpp"
#include "common/target_report.hpp"
#include "engine/date_sort_scheme.hpp"
#include "platform/record_file.hpp"
#include "shared/record_layout.hpp"
#include "shared/shared_state.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

// The large logbook's files, without an index: neither report reads one.
struct Contacts {
    Contacts() : records(bench::LargeContacts(bench::LargeContactCount())) {
        bench::WriteLogbookFiles(folder.Path(), records);
    }
    std::filesystem::path ContactFile() const { return folder.Path() / "HCONTACT.DAT"; }

    std::vector<std::string> records;
    testing::TempDir folder;
};

const Contacts& TheContacts() {
    static const Contacts contacts;
    return contacts;
}

// A copy of the logbook with the suite on it; a run ends at the menu.
struct Reporting {
    Reporting() {
        for (const char* name : {"HCONTACT.DAT", "QXDELF01.DAT", "KWOWNER.DAT"})
            std::filesystem::copy_file(TheContacts().folder.Path() / name, folder.Path() / name);
        suite.StopAt("kwhub");
    }

    // The time of a run in milliseconds.
    double Run(benchmark::State& state, const std::string& program, int action,
               const std::string& keys) {
        std::filesystem::remove(folder.Path() / "PRINTER.TXT");
        const bench::FolderSuite::Outcome outcome = suite.Run(program, action, keys);
        if (!outcome.fault.empty()) state.SkipWithError(outcome.fault.c_str());
        return outcome.milliseconds;
    }

    testing::TempDir folder;
    bench::FolderSuite suite{folder.Path()};
};

void BM_QslTotals(benchmark::State& state) {
    Reporting reporting;
    const std::filesystem::path contacts = reporting.folder.Path() / "HCONTACT.DAT";
    const double baseline = bench::BestMilliseconds(5, [&contacts] { bench::ReadOnce(contacts); });
    std::string pages;  // Enter for every page and the totals line, and more than enough
    for (int i = 0; i < 12; ++i)
        pages += "{Enter}";
    double best = 1e300;
    for (auto _ : state)
        best = std::min(best, reporting.Run(state, "kwtally", action_code::kFromMenu, pages));
    bench::HoldToBaseline(state, "ms, QSL totals (QT) | read the contact file once", best, baseline,
                          5.0);
}
BENCHMARK(BM_QslTotals)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reads the contact file once in blocks, sorts the date keys of its records with their record
// numbers, and writes the print job once.
void DateOrderBaseline(const std::filesystem::path& contacts, const std::string& printJob,
                       const std::filesystem::path& printed) {
    RecordFile file = RecordFile::Open(contacts, contact_record::kLength);
    const std::uint64_t records = file.Length() / contact_record::kLength;
    std::vector<std::pair<std::string, std::uint64_t>> keys;
    keys.reserve(records);
    constexpr std::size_t kBlock = 256;
    std::string block;
    const CivilDate today{1989, 6, 1};
    for (std::uint64_t first = 1; first <= records; first += kBlock) {
        const std::size_t count = std::min<std::uint64_t>(kBlock, records - first + 1);
        file.ReadRecords(first, count, block);
        for (std::size_t i = 0; i < count; ++i) {
            keys.emplace_back(DateTimeKey(std::string_view(block).substr(
                                              i * contact_record::kLength, contact_record::kLength),
                                          today),
                              first + i);
        }
    }
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
    bench::WriteFileOnce(printed, printJob);
}

void BM_DateOrderSelectionAndPrint(benchmark::State& state) {
    Reporting reporting;
    double best = 1e300;
    for (auto _ : state)
        best = std::min(best, reporting.Run(state, "kwrank9", action_code::kNothing, "YYY"));
    const testing::LogbookFixture files(reporting.folder.Path());
    const std::string printJob = files.Read("PRINTER.TXT");
    if (printJob.empty()) {
        state.SkipWithError(
            ("nothing was printed; line 24: " + reporting.suite.suite.Screen().RowText(24))
                .c_str());
    }
    const std::filesystem::path contacts = files.Path("HCONTACT.DAT");
    const std::filesystem::path copy = files.Path("PRINTED-COPY.TXT");
    const double baseline =
        bench::BestMilliseconds(3, [&] { DateOrderBaseline(contacts, printJob, copy); });
    bench::HoldToBaseline(
        state,
        "ms, date-order selection and print (PL) | read, sort the date keys, write the print job",
        best, baseline, 10.0);
    state.counters["printed_MB"] = static_cast<double>(printJob.size()) / 1e6;
}
BENCHMARK(BM_DateOrderSelectionAndPrint)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
