// The reports on a full logbook of 9,999 records (the default record and 9,998 contacts, as
// many as the sorted record list can name), run as the operator meets them on the scripted
// terminal. The QSL totals: kwtally handed control from the menu, counting every record and
// paging through the table. The logbook print: kwlist handed a date-ordered QXALPHA.KEY,
// printing every contact with its note line to a file printer; kwrank9's date-order selection of
// every contact alone; and the menu's PL whole, that selection followed by that print. Each
// benchmark measures, in the same run, a baseline that reads the contact file once from start to
// end, and reports its time against it. For comparison: the file read record by record through the
// data layer, one pread each, and the tally's counting rules on records held in memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "bench_timing.hpp"
#include "common/large_logbook.hpp"
#include "engine/date_sort_scheme.hpp"
#include "engine/start_values.hpp"
#include "platform/io_counters.hpp"
#include "reports/tally_table.hpp"
#include "shared/data_files.hpp"
#include "shared/journaled_files.hpp"
#include "shared/record_layout.hpp"
#include "shared/sorted_list.hpp"
#include "shared/state_table.hpp"
#include "suite/programs.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

constexpr int kRecords = 9999;

using bench::Clock;
using bench::Milliseconds;

// Contacts in states, in countries outside them, some with a code the table lacks and some
// duplicates; QSL cards sent and received at random; dates over ten years.
std::vector<std::string> ContactRecords() {
    static const char* const countries[] = {"CANADA", "JAPAN", "ENGLAND", "GERMANY", "FRANCE",
                                            "ITALY",  "SPAIN", "BRAZIL",  "MEXICO",  "CUBA"};
    std::mt19937 random(1989);
    std::vector<std::string> records{
        testing::RecordWith(contact_record::kLength, {{contact_record::kDate, "06-01-89"}})};
    for (testing::Contact contact : testing::RandomContacts(kRecords - 1, 1989)) {
        std::uint32_t kind = random() % 20;
        if (kind < 14) {
            contact.state = std::string(StateTable()[random() % 51].code);
        } else if (kind < 18) {
            contact.country = std::string(countries[random() % 10]) + " " +
                              std::to_string(random() % 40);  // 40 variants of each
        } else if (kind == 18) {
            contact.state = "XX";
        }
        const char* const marks[] = {"NN", "YN", "YY", "NY", "DD"};
        contact.qsl = marks[random() % 5];
        char date[9];
        std::snprintf(date, sizeof date, "%02d-%02d-%02d", static_cast<int>(1 + random() % 12),
                      static_cast<int>(1 + random() % 28), static_cast<int>(80 + random() % 10));
        contact.date = date;
        std::string record = testing::ContactRecord(contact);
        PutField(record, contact_record::kTimeOn, std::to_string(1000 + random() % 1300));
        PutField(record, contact_record::kNote, "Worked with the club station");
        records.push_back(record);
    }
    return records;
}

// A logbook folder holding the contact file, and the reference read of it.
class Logbook {
public:
    Logbook() {
        std::string bytes;
        for (const std::string& record : ContactRecords())
            bytes += record;
        files.Write("HCONTACT.DAT", bytes);
    }

    // Reads the whole contact file once, front to back, in large blocks.
    std::size_t ReadOnce() const { return bench::ReadOnce(files.Path("HCONTACT.DAT")); }

    // The best of a few reference reads.
    double BaselineMilliseconds() const {
        double best = 1e9;
        for (int i = 0; i < 20; ++i) {
            Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(ReadOnce());
            best = std::min(best, Milliseconds(Clock::now() - start));
        }
        return best;
    }

    testing::TempDir folder;
    testing::LogbookFixture files{folder.Path()};
};

// Reports the time of one run against the baseline, and the system calls of a run.
void Report(benchmark::State& state, double milliseconds, double baseline, double calls) {
    using benchmark::Counter;
    auto runs = static_cast<double>(state.iterations());
    state.counters["baseline_ms"] = baseline;
    state.counters["run_ms"] = milliseconds / runs;
    state.counters["x_baseline"] = milliseconds / runs / baseline;
    state.counters["system_calls"] = calls / runs;
}

void BM_SequentialRead(benchmark::State& state) {
    Logbook logbook;
    for (auto _ : state)
        benchmark::DoNotOptimize(logbook.ReadOnce());
}
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);

// Every record once through ReadRecord, as the reports read them.
void BM_RecordByRecordRead(benchmark::State& state) {
    Logbook logbook;
    testing::SuiteHarness harness;
    Context ctx(harness.Start());
    SetStartValues(ctx.st);
    std::filesystem::copy_file(logbook.files.Path("HCONTACT.DAT"),
                               harness.folder.Path() / "HCONTACT.DAT");
    OpenDataFile(ctx, kContactFile);
    const double baseline = logbook.BaselineMilliseconds();
    Clock::time_point start = Clock::now();
    std::uint64_t calls = FileCounters().SystemCalls();
    for (auto _ : state) {
        for (int r = 1; r <= kRecords; ++r)
            ReadRecord(ctx, kContactFile, r);
    }
    Report(state, Milliseconds(Clock::now() - start), baseline,
           static_cast<double>(FileCounters().SystemCalls() - calls));
}
BENCHMARK(BM_RecordByRecordRead)->Unit(benchmark::kMillisecond);

// The counting rules alone, on the records held in memory: what the tally costs beyond its reads
// and its screen.
void BM_TallyTableInMemory(benchmark::State& state) {
    Logbook logbook;
    const std::vector<std::string> records = ContactRecords();
    const double baseline = logbook.BaselineMilliseconds();
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        TallyTable table;
        for (const std::string& record : records)
            table.Count(record, contact_record::kStation);
        benchmark::DoNotOptimize(table.Entry(0).total);
    }
    Report(state, Milliseconds(Clock::now() - start), baseline, 0);
}
BENCHMARK(BM_TallyTableInMemory)->Unit(benchmark::kMillisecond);

// A program handed control from the menu with the block kwstart leaves; kwhub is a probe.
void RunFromMenu(testing::SuiteHarness& harness, const std::string& program,
                 const std::string& handOff) {
    harness.suite->Register("caller", [program, handOff](Context& ctx) {
        SetStartValues(ctx.st);
        ctx.st.actionCode = action_code::kFromMenu;
        ctx.st.handOffText = handOff;
        ctx.st.setupCopy = testing::OwnerRecord();
        return HandOver(ctx.st, program);
    });
    harness.Run("caller");
}

void BM_TallyCount(benchmark::State& state) {
    testing::SuiteHarness harness;
    harness.Probe("kwhub");
    Logbook logbook;
    std::filesystem::copy_file(logbook.files.Path("HCONTACT.DAT"),
                               harness.folder.Path() / "HCONTACT.DAT");
    const double baseline = logbook.BaselineMilliseconds();
    Clock::time_point start = Clock::now();
    std::uint64_t calls = FileCounters().SystemCalls();
    for (auto _ : state) {
        harness.keys.Press("{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
        RunFromMenu(harness, "kwtally", "");
        if (!harness.WasProbed("kwhub")) state.SkipWithError("kwtally did not return");
        while (!harness.keys.Empty())
            harness.keys.WaitKey();
    }
    Report(state, Milliseconds(Clock::now() - start), baseline,
           static_cast<double>(FileCounters().SystemCalls() - calls));
}
BENCHMARK(BM_TallyCount)->Unit(benchmark::kMillisecond);

// The suite on the scripted terminal with a file printer in the logbook folder.
class PrintingSuite {
public:
    PrintingSuite()
        : drives(WithJournaledFiles({folder.Path(), {}, testing::SuiteHarness::LayoutDirectory()})),
          printer(folder.Path() / "PRINTER.TXT"),
          suite(Platform{keys, clock, drives, printer}) {
        RegisterPrograms(suite);
        suite.Register("kwhub", [](Context&) { return EndRun(0); });
    }

    // Runs the program "caller" once an iteration with keys pressed, from a fresh printer file,
    // and reports the time and the file system calls of the runs beside baseline (and the bytes
    // printed, when a run prints).
    void TimeRuns(benchmark::State& state, std::string_view keysPressed, double baseline) {
        const std::filesystem::path printed = folder.Path() / "PRINTER.TXT";
        double milliseconds = 0;
        std::uint64_t calls = 0;
        for (auto _ : state) {
            std::filesystem::remove(printed);
            keys.Press(keysPressed);
            std::uint64_t before = FileCounters().SystemCalls();
            Clock::time_point start = Clock::now();
            suite.Run("caller");
            milliseconds += Milliseconds(Clock::now() - start);
            calls += FileCounters().SystemCalls() - before;
        }
        Report(state, milliseconds, baseline, static_cast<double>(calls));
        std::error_code none;
        if (std::filesystem::exists(printed, none))
            state.counters["printed_bytes"] =
                static_cast<double>(std::filesystem::file_size(printed));
    }

    testing::TempDir folder;
    ScriptedTerminal keys;
    FixedClock clock{CivilDate{1989, 6, 1}, TimeOfDay{14, 30}};
    Drives drives;
    FilePrinter printer;
    Suite suite;
};

void BM_PrintLogbook(benchmark::State& state) {
    PrintingSuite printing;
    Logbook logbook;
    std::vector<std::string> records = ContactRecords();
    std::vector<int> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i) + 1;
    const CivilDate today{};
    std::stable_sort(order.begin() + 1, order.end(), [&records, &today](int a, int b) {
        return DateTimeKey(records[static_cast<std::size_t>(a - 1)], today) <
               DateTimeKey(records[static_cast<std::size_t>(b - 1)], today);
    });
    testing::LogbookFixture files(printing.folder.Path());
    std::filesystem::copy_file(logbook.files.Path("HCONTACT.DAT"), files.Path("HCONTACT.DAT"));
    files.Write("QXALPHA.KEY", SortedListText(order, ListNumberForm::Plain));
    printing.suite.Register("caller", [](Context& ctx) {
        SetStartValues(ctx.st);
        ctx.st.handOffText = "ALL";
        ctx.st.setupCopy = testing::OwnerRecord();
        return HandOver(ctx.st, "kwlist");
    });
    printing.TimeRuns(state, "YY", logbook.BaselineMilliseconds());
}
BENCHMARK(BM_PrintLogbook)->Unit(benchmark::kMillisecond);

// kwrank9's date-order selection alone, as PL starts it: every contact sorted by date and time
// into QXALPHA.KEY, in ten sections with their section files and the merge; the print it hands
// control to ends the run.
void BM_SelectLogbook(benchmark::State& state) {
    PrintingSuite printing;
    Logbook logbook;
    testing::LogbookFixture files(printing.folder.Path());
    std::filesystem::copy_file(logbook.files.Path("HCONTACT.DAT"), files.Path("HCONTACT.DAT"));
    printing.suite.Register("kwlist", [](Context&) { return EndRun(0); });
    printing.suite.Register("caller", [](Context& ctx) {
        SetStartValues(ctx.st);
        return HandOver(ctx.st, "kwrank9");
    });
    printing.TimeRuns(state, "Y", logbook.BaselineMilliseconds());
}
BENCHMARK(BM_SelectLogbook)->Unit(benchmark::kMillisecond);

// The menu's PL as the operator meets it: kwrank9 selects every contact and sorts them by date
// and time into QXALPHA.KEY, in ten sections with their section files and the merge, and hands
// control to kwlist, which prints them with the note line to a file printer.
void BM_SelectAndPrintLogbook(benchmark::State& state) {
    PrintingSuite printing;
    Logbook logbook;
    testing::LogbookFixture files(printing.folder.Path());
    std::filesystem::copy_file(logbook.files.Path("HCONTACT.DAT"), files.Path("HCONTACT.DAT"));
    printing.suite.Register("caller", [](Context& ctx) {
        SetStartValues(ctx.st);
        ctx.st.setupCopy = testing::OwnerRecord();
        return HandOver(ctx.st, "kwrank9");
    });
    printing.TimeRuns(state, "YYY", logbook.BaselineMilliseconds());
}
BENCHMARK(BM_SelectAndPrintLogbook)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
