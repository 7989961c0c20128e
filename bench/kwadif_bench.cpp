// kwadif's commands as a whole on the largest logbook there can be (9,998 contacts: records 2 to
// 9,999, the most an index link names), each beside its baseline in the same run: the import
// of 9,998 QSOs into an empty logbook (read, checked, written as one operation with its journal,
// the index rebuilt, all forced out) against reading the ADI file once; the export of the
// logbook to a file against writing the contact file's bytes once. The contacts carry most
// fields; their file is the one the export writes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "bench_timing.hpp"
#include "common/quiet_kwadif.hpp"
#include "platform/io_counters.hpp"
#include "shared/call_key.hpp"
#include "shared/record_layout.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
namespace fs = std::filesystem;

constexpr int kContacts = 9998;

// The default record, then the contacts: calls of many prefixes, a date and time of each own.
std::string ContactFile() {
    std::string bytes = testing::RecordWith(cr::kLength, {{cr::kDate, "06-01-89"}});
    int i = 0;
    for (const testing::Contact& c : testing::RandomContacts(kContacts, 1989)) {
        std::string contact(cr::kLength, ' ');
        auto two = [](int n) { return std::string{char('0' + n / 10 % 10), char('0' + n % 10)}; };
        PutField(contact, cr::kStation, c.call);
        BuildCallKey(contact, "A");
        PutField(contact, cr::kDate,
                 two(1 + i % 12) + "-" + two(1 + i / 12 % 28) + "-" + two(i / 336));
        PutField(contact, cr::kTimeOn, two(i % 24) + two(i % 60));
        PutField(contact, cr::kTimeOff, two(i % 24) + two(i % 60));
        PutField(contact, cr::kFrequency, i % 2 ? "  14.074" : "   7.040");
        PutField(contact, cr::kMode, i % 3 ? "FT8" : "CW ");
        PutField(contact, cr::kReportSent, " 59");
        PutField(contact, cr::kReportReceived, "579");
        PutField(contact, cr::kPower, "100");
        PutField(contact, cr::kName, "Operator " + c.call);
        PutField(contact, cr::kCityLine, "Springfield");
        PutField(contact, cr::kState, "OH");
        PutField(contact, cr::kCountry, "USA");
        PutField(contact, cr::kNote, "worked on the new antenna");
        PutField(contact, cr::kQslMarks, i % 2 ? "YN" : "NN");
        bytes += contact;
        ++i;
    }
    return bytes;
}

int Kwadif(const std::vector<std::string>& args, const fs::path& logbook) {
    return bench::RunKwadifQuietly(args, logbook);
}

// The full logbook and its export, and an empty logbook beside it.
struct Fixture {
    Fixture() : full(folder.Path() / "full"), empty(folder.Path() / "empty") {
        fs::create_directories(full);
        contacts = ContactFile();
        testing::LogbookFixture(full).Write("HCONTACT.DAT", contacts);
        adi = folder.Path() / "log.adi";
        if (Kwadif({"export", "-o", adi.string()}, full) != 0) throw std::runtime_error("export");
    }
    testing::TempDir folder;
    fs::path full;
    fs::path empty;
    fs::path adi;
    std::string contacts;
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_ReadAdiFileOnce(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::vector<char> buffer(128 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::ReadFileOnce(f.adi, buffer));
}
BENCHMARK(BM_ReadAdiFileOnce)->Unit(benchmark::kMillisecond);

void BM_KwadifImport(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::uint64_t calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(f.empty);
        fs::create_directories(f.empty);
        testing::LogbookFixture(f.empty).WriteContacts({});
        const std::uint64_t before = FileCounters().SystemCalls();
        state.ResumeTiming();
        if (Kwadif({"import", f.adi.string()}, f.empty) != 0) {
            state.SkipWithError("import");
            break;
        }
        calls = FileCounters().SystemCalls() - before;
    }
    if (fs::file_size(f.empty / "HCONTACT.DAT") != f.contacts.size()) {
        state.SkipWithError("not every QSO was imported");
    }
    state.counters["file_calls_per_qso"] = static_cast<double>(calls) / kContacts;
}
BENCHMARK(BM_KwadifImport)->Unit(benchmark::kMillisecond);

void BM_WriteContactFileOnce(benchmark::State& state) {
    Fixture& f = TheFixture();
    const fs::path path = f.folder.Path() / "copy.dat";
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary);
        out.write(f.contacts.data(), static_cast<std::streamsize>(f.contacts.size()));
    }
}
BENCHMARK(BM_WriteContactFileOnce)->Unit(benchmark::kMillisecond);

void BM_KwadifExport(benchmark::State& state) {
    Fixture& f = TheFixture();
    const std::string out = (f.folder.Path() / "out.adi").string();
    for (auto _ : state) {
        if (Kwadif({"export", "-o", out}, f.full) != 0) {
            state.SkipWithError("export");
            break;
        }
    }
}
BENCHMARK(BM_KwadifExport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
