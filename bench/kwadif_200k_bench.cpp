// kwadif on 200,000 QSOs, each held against its target in the same run: the import of them into
// an empty folder (read, checked, written as one operation, the index built, all forced out)
// against cat of the ADI file, and against adif-parser-ts under node only parsing the same file
// (from bench/node, installed there by npm ci); the export of the logbook against writing the
// ADI file's bytes once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "common/large_logbook.hpp"
#include "common/quiet_kwadif.hpp"
#include "common/target_report.hpp"
#include "support/suite_harness.hpp"

extern char** environ;

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// The logbook, the ADI file of its contacts and a folder to import into.
struct Fixture {
    Fixture()
        : full(work.Path() / "full"), empty(work.Path() / "empty"), adi(work.Path() / "log.adi") {
        const std::vector<std::string> contacts = bench::LargeContacts(bench::LargeContactCount());
        qsos = contacts.size();
        fs::create_directories(full);
        bench::WriteLogbookFiles(full, contacts);
        adiText = bench::AdiTextOf(contacts);
        bench::WriteFileOnce(adi, adiText);
    }
    testing::TempDir work;
    fs::path full;
    fs::path empty;
    fs::path adi;
    std::string adiText;
    std::size_t qsos = 0;
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// Runs a command with its output to a file; its time in milliseconds, or a negative number when
// it could not be run or failed. The output, when wanted, is read back.
double TimeCommand(std::vector<std::string> args, const fs::path& output,
                   std::string* printed = nullptr) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    if (printed != nullptr) {
        std::ifstream in(output);
        std::getline(in, *printed);
    }
    return ms;
}

// The best time of the import of the whole ADI file into a new empty folder.
double BestImport(benchmark::State& state, Fixture& f) {
    double best = 1e300;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(f.empty);
        fs::create_directories(f.empty);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (bench::RunKwadifQuietly({"import", f.adi.string()}, f.empty) != 0) {
            state.SkipWithError("the import failed");
            break;
        }
        best = std::min(best, std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
    }
    std::error_code none;
    const auto bytes = fs::file_size(f.empty / "HCONTACT.DAT", none);
    if (none || bytes < f.qsos * 255) state.SkipWithError("not every QSO was imported");
    return best;
}

void BM_ImportAgainstCat(benchmark::State& state) {
    Fixture& f = TheFixture();
    const fs::path devNull = "/dev/null";
    double cat = 1e300;
    for (int i = 0; i < 5; ++i)
        cat = std::min(cat, TimeCommand({"cat", f.adi.string()}, devNull));
    if (cat < 0) state.SkipWithError("cat could not be run");
    const double import = BestImport(state, f);
    bench::HoldToBaseline(state, "ms, kwadif import into an empty folder | cat of the ADI file",
                          import, cat, 10.0);
}
BENCHMARK(BM_ImportAgainstCat)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportAgainstNodeParser(benchmark::State& state) {
    Fixture& f = TheFixture();
    const fs::path script = fs::path(KESTREL_BENCH_NODE_DIR) / "parse_adi.mjs";
    if (!fs::exists(fs::path(KESTREL_BENCH_NODE_DIR) / "node_modules" / "adif-parser-ts")) {
        state.SkipWithError("adif-parser-ts is not installed: run npm ci in bench/node");
        return;
    }
    double parse = 1e300;
    for (int i = 0; i < 3; ++i) {
        std::string printed;
        if (TimeCommand({"node", script.string(), f.adi.string()}, f.work.Path() / "node.json",
                        &printed) < 0) {
            state.SkipWithError("node could not parse the file");
            return;
        }
        double ms = 0;
        unsigned long records = 0;
        if (std::sscanf(printed.c_str(), "{\"ms\":%lf,\"records\":%lu}", &ms, &records) != 2 ||
            records != f.qsos) {
            state.SkipWithError(("node's parser did not read every QSO: " + printed).c_str());
            return;
        }
        parse = std::min(parse, ms);
    }
    const double import = BestImport(state, f);
    bench::HoldToBaseline(state,
                          "ms, kwadif import into an empty folder | adif-parser-ts under node, "
                          "parsing only",
                          import, parse, 1.0);
}
BENCHMARK(BM_ImportAgainstNodeParser)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportAgainstWrite(benchmark::State& state) {
    Fixture& f = TheFixture();
    const fs::path out = f.work.Path() / "out.adi";
    const fs::path copy = f.work.Path() / "copy.adi";
    const double write = bench::BestMilliseconds(5, [&] { bench::WriteFileOnce(copy, f.adiText); });
    double best = 1e300;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (bench::RunKwadifQuietly({"export", "-o", out.string()}, f.full) != 0) {
            state.SkipWithError("the export failed");
            break;
        }
        best = std::min(best, std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
    }
    bench::HoldToBaseline(state, "ms, kwadif export | write the ADI file's bytes once", best, write,
                          5.0);
}
BENCHMARK(BM_ExportAgainstWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
