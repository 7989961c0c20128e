// The ADIF reader, writer and field mapping on 9,999 QSOs, each beside its baseline in the same
// run: reading and mapping an ADI file against reading its bytes once, and exporting and writing
// the contacts against writing the same bytes once. The contacts carry most fields (frequency,
// mode, times, reports, name, city, state, country, QSL marks), the file is written as the
// export writes it. Read benchmarks report the reads from the stream per QSO.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>

#include "adif/adif_reader.hpp"
#include "adif/contact_import.hpp"
#include "bench_timing.hpp"
#include "common/large_logbook.hpp"
#include "shared/call_key.hpp"
#include "shared/record_layout.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;

constexpr int kQsos = 9999;
constexpr CivilDate kToday{2025, 6, 1};

// The generator starts from a fixed seed, so repeated runs of one build time the same contacts. A
// field that nothing is put into stays blank, since each record begins as kLength spaces.
std::vector<std::string> Contacts() {
    static const char* const kModes[] = {"SSB", "CW ", "FT8", "USB", "FT4", "RTT", "FM "};
    static const char* const kFrequencies[] = {"  14.074", "   7.040", "  21.250", "   3.573",
                                               "  28.400", " 144.300", "  10.136"};
    std::mt19937 random(1989);
    std::vector<std::string> contacts;
    for (const testing::Contact& c : testing::RandomContacts(kQsos, 1989)) {
        std::string contact(cr::kLength, ' ');
        // Taking the table by reference keeps its array type, which std::size needs to count the
        // entries.
        auto pick = [&random](auto& table) { return table[random() % std::size(table)]; };
        PutField(contact, cr::kStation, c.call);
        // The call must already be in the record, since BuildCallKey is handed no call of its own.
        BuildCallKey(contact, "A");
        // Gives first to first + count - 1 as two digits: two(1, 12) ranges from "01" to "12". The
        // largest value must stay below 100, or the tens character would run past '9'.
        auto two = [&random](unsigned first, unsigned count) {
            unsigned n = first + static_cast<unsigned>(random() % count);
            return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
        };
        // Days stop at 28, so every month drawn has the day.
        PutField(contact, cr::kDate, two(1, 12) + "-" + two(1, 28) + "-" + two(0, 100));
        std::string time = two(0, 24) + two(0, 60);
        PutField(contact, cr::kTimeOn, time);
        PutField(contact, cr::kTimeOff, time);
        PutField(contact, cr::kFrequency, pick(kFrequencies));
        PutField(contact, cr::kMode, pick(kModes));
        PutField(contact, cr::kReportSent, " 59");
        PutField(contact, cr::kReportReceived, "579");
        PutField(contact, cr::kPower, "100");
        PutField(contact, cr::kName, "Operator " + c.call);
        PutField(contact, cr::kCityLine, "Springfield");
        PutField(contact, cr::kState, "OH");
        PutField(contact, cr::kCountry, "USA");
        PutField(contact, cr::kNote, "worked on the new antenna");
        PutField(contact, cr::kQslMarks, random() % 2 ? "YN" : "NN");
        contacts.push_back(std::move(contact));
    }
    return contacts;
}

void Export(const std::vector<std::string>& contacts, std::ostream& out) {
    bench::WriteAdi(contacts, out);
}

// The contacts, their ADI text and that text as a file.
struct Fixture {
    // Members are initialised in the order they are declared, so folder exists before file and
    // output are built from its path.
    Fixture()
        : contacts(Contacts()), file(folder.Path() / "log.adi"), output(folder.Path() / "out.adi") {
        std::ostringstream out;
        Export(contacts, out);
        text = out.str();
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // benchmark reads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    testing::TempDir folder;
    std::vector<std::string> contacts;
    std::filesystem::path file;
    std::filesystem::path output;
    std::string text;
};

// Built at the first call and shared by the benchmarks, which call it ahead of their timed loops
// so that the set-up is not measured.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_ReadFileOnce(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::vector<char> buffer(128 * 1024);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes += bench::ReadFileOnce(f.file, buffer);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ReadFileOnce)->Unit(benchmark::kMillisecond);

void BM_ReadAndMap(benchmark::State& state) {
    Fixture& f = TheFixture();
    ImportSettings settings{kToday, [](std::string_view) { return false; }};
    double reads = 0;
    int qsos = 0;
    for (auto _ : state) {
        // A new stream and reader for each pass start again at the first byte of the file.
        std::ifstream in(f.file, std::ios::binary);
        AdifReader reader(in);
        AdifRecord record;
        std::string reason;
        qsos = 0;
        // Any status but kRecord ends the pass, whether the file is finished or a record failed;
        // the count of QSOs is what shows a pass cut short.
        while (reader.Next(record, reason) == ReadStatus::kRecord) {
            ImportedContact contact = ImportContact(record, settings);
            benchmark::DoNotOptimize(contact.contact.data());
            ++qsos;
        }
        // Overwritten by each pass, so the counter below is the last pass's reads divided by
        // kQsos.
        reads = static_cast<double>(reader.Reads());
    }
    if (qsos != kQsos) state.SkipWithError("not every QSO was read");
    state.counters["reads_per_qso"] = reads / kQsos;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_ReadAndMap)->Unit(benchmark::kMillisecond);

void BM_WriteBytesOnce(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // Opening empties the file, and the stream closes inside the iteration, so the time
        // includes handing over the buffered bytes.
        std::ofstream out(f.output, std::ios::binary);
        out.write(f.text.data(), static_cast<std::streamsize>(f.text.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_WriteBytesOnce)->Unit(benchmark::kMillisecond);

void BM_ExportAndWrite(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        std::ofstream out(f.output, std::ios::binary);
        Export(f.contacts, out);
    }
    // Only the length is compared, once the last stream has closed. Export writes a fixed date, so
    // the same contacts give the same length.
    if (std::filesystem::file_size(f.output) != f.text.size()) state.SkipWithError("other bytes");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_ExportAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
