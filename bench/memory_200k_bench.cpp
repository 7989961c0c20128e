// The peak memory of every program of the suite and of kwadif on 200,000 contacts: each runs as
// a child process of its own (this program started again with --child), doing the work an
// operator asks of it there, and its peak resident size is taken from the system's account of
// the child (wait4). Held against 64 MB, an import against 128 MB; beside each, the peak of a
// child that starts and does nothing. kwadif is measured twice: on the plain log, and on a log
// as WSJT-X writes it, whose every QSO brings fields the contact record has no room for, so
// that the extension store holds an entry for each.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <iostream>
#include <sstream>

#include "common/folder_suite.hpp"
#include "common/large_logbook.hpp"
#include "common/quiet_kwadif.hpp"
#include "common/target_report.hpp"
#include "support/suite_harness.hpp"

extern char** environ;

namespace kestrel {
namespace {

namespace fs = std::filesystem;

constexpr double kMostMegabytes = 64;
constexpr double kMostImportMegabytes = 128;

// --- The child ---------------------------------------------------------------------------------

// The ADI text with the fields of a WSJT-X log the contact record does not hold added to every
// QSO: the station's grid (one of many), the operator's own grid and the operator.
std::string WithStoreFields(const std::string& adi) {
    std::string out;
    out.reserve(adi.size() + adi.size() / 2);
    constexpr std::string_view kEnd = "<EOR>";
    std::size_t from = 0;
    for (unsigned qso = 0;; ++qso) {
        const std::size_t end = adi.find(kEnd, from);
        if (end == std::string::npos) break;
        const std::string grid = {
            static_cast<char>('A' + qso % 18),       static_cast<char>('A' + qso / 18 % 18),
            static_cast<char>('0' + qso / 324 % 10), static_cast<char>('0' + qso / 3240 % 10),
            static_cast<char>('a' + qso % 24),       static_cast<char>('a' + qso / 24 % 24)};
        out.append(adi, from, end - from);
        out += "<GRIDSQUARE:6>" + grid + " <MY_GRIDSQUARE:6>FN31pr <OPERATOR:4>W1AW ";
        out += kEnd;
        from = end + kEnd.size();
    }
    out.append(adi, from);
    return out;
}

// Makes the logbook in folder with its index, the ADI file of its contacts at adi, and that of
// the same contacts as a WSJT-X log at storeAdi: done in a child, so that the parent, whose
// memory every child it starts is first counted with, stays small.
int MakeFolders(const fs::path& folder, const fs::path& adi, const fs::path& storeAdi) {
    const std::vector<std::string> contacts = bench::LargeContacts(bench::LargeContactCount());
    bench::WriteLogbookFiles(folder, contacts);
    const std::string text = bench::AdiTextOf(contacts);
    bench::WriteFileOnce(adi, text);
    bench::WriteFileOnce(storeAdi, WithStoreFields(text));
    const std::string fault = bench::RebuildIndex(folder, contacts.size());
    if (fault.empty()) return 0;
    std::cerr << fault << "\n";
    return 1;
}

// Runs the suite in folder from program (a menu row's code when it is two capitals) with action
// and keys, ended where control reaches stops (names joined by commas); 0 when it got there.
int RunProgram(const fs::path& folder, const std::string& program, int action,
               const std::string& keys, const std::string& stops) {
    fs::current_path(folder);
    bench::FolderSuite run(folder);
    std::istringstream names(stops);
    for (std::string name; std::getline(names, name, ',');)
        run.StopAt(name);
    const bool menuRow =
        program.size() == 2 && std::isupper(program[0]) && std::isupper(program[1]);
    const bench::FolderSuite::Outcome outcome =
        menuRow ? run.RunFromMenu(program, keys) : run.Run(program, action, keys);
    if (outcome.fault.empty()) return 0;
    std::cerr << program << ": " << outcome.fault << "\n";
    return 1;
}

int RunChild(int argc, char** argv) {
    try {
        const std::string kind = argv[2];
        if (kind == "idle") return 0;
        if (kind == "make" && argc == 6) return MakeFolders(argv[3], argv[4], argv[5]);
        if (kind == "kwadif" && argc >= 4) {
            std::string told;
            const int status = bench::RunKwadifQuietly(
                std::vector<std::string>(argv + 4, argv + argc), argv[3], &told);
            if (status != 0) std::cerr << told;  // only when it failed: it tells of every QSO
            return status;
        }
        if (kind == "suite" && argc == 8)
            return RunProgram(argv[3], argv[4], std::atoi(argv[5]), argv[6], argv[7]);
        std::cerr << "unknown child run " << kind << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "child " << argv[2] << ": " << error.what() << "\n";
        return 3;
    }
}

// --- The parent --------------------------------------------------------------------------------

struct ChildRun {
    bool ended = false;  // exited with status 0
    double peakMegabytes = 0;
};

ChildRun RunAsChild(std::vector<std::string> args) {
    args.insert(args.begin(), {"/proc/self/exe", "--child"});
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return {};
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0,
            static_cast<double>(usage.ru_maxrss) / 1024.0};  // ru_maxrss is in KB
}

// The logbook of the benchmarks with its index, an ADI file of its contacts and one of them as
// a WSJT-X log, and the logbook that log makes, with an entry in its store for every QSO.
struct Folders {
    Folders() {
        std::filesystem::create_directories(Logbook());
        if (!RunAsChild({"make", Logbook().string(), Adi().string(), StoreAdi().string()}).ended)
            indexFault = "the logbook's index could not be made (the child said why)";
        std::filesystem::create_directories(StoreLogbook());
        if (!RunAsChild({"kwadif", StoreLogbook().string(), "import", StoreAdi().string()}).ended)
            storeFault = "the logbook of the WSJT-X log could not be made (the child said why)";
    }
    fs::path Logbook() const { return work.Path() / "logbook"; }
    fs::path Adi() const { return work.Path() / "log.adi"; }
    fs::path StoreAdi() const { return work.Path() / "wsjtx.adi"; }
    fs::path StoreLogbook() const { return work.Path() / "wsjtx"; }

    testing::TempDir work;
    std::string indexFault;
    std::string storeFault;
};

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

double IdlePeak() {
    static const double peak = RunAsChild({"idle"}).peakMegabytes;
    return peak;
}

void Hold(benchmark::State& state, const std::string& what, const std::vector<std::string>& args,
          double most) {
    ChildRun run;
    for (auto _ : state)
        run = RunAsChild(args);
    if (!run.ended) state.SkipWithError(("the child did not finish: " + what).c_str());
    bench::HoldToBound(state, "MB peak resident, " + what + " | a child that does nothing",
                       run.peakMegabytes, most, IdlePeak());
}

// A program of the suite on the logbook: its name, the action code it is handed, the keys and
// where the run ends.
void BM_ProgramPeak(benchmark::State& state, const std::string& what, const std::string& program,
                    int action, const std::string& keys, const std::string& stops,
                    bool needsIndex) {
    Folders& folders = TheFolders();
    if (needsIndex && !folders.indexFault.empty()) {
        state.SkipWithError(folders.indexFault.c_str());
        return;
    }
    Hold(state, what,
         {"suite", folders.Logbook().string(), program, std::to_string(action), keys, stops},
         kMostMegabytes);
}

const std::string kDeskWork =
    "FW1AW{Enter}"                                       // a find
    "B{Down}{Down}{Down}{Down}{Down}QQQQ{Enter}{Enter}"  // a browse that matches nothing
    "AW9MEM{Enter}{Esc}Y{Esc}"                           // an add
    "{Esc}";

BENCHMARK_CAPTURE(BM_ProgramPeak, kwstart, "kwstart, the opening screen", "kwstart", 0,
                  "{Esc}{Enter}{Esc}", "kwdesk", false)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ProgramPeak, kwdesk, "kwdesk: start, find, browse, add", "kwdesk", 0,
                  kDeskWork, "kwhub", true)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ProgramPeak, kwhub, "kwhub, the menu", "kwhub", 0, "{Esc}", "", false)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ProgramPeak, kwowner, "kwowner, the set-up looked at", "kwowner", 500, "n",
                  "kwhub", false)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ProgramPeak, kwpaint, "kwpaint, the colours looked at", "kwpaint", 500, "n",
                  "kwhub", false)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ProgramPeak, kwtally, "kwtally, the QSL totals (QT)", "QT", 0,
                  "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
                  "kwhub", false)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ProgramPeak, kwrank9, "kwrank9, the PL selection of every contact", "PL", 0,
                  "Y", "kwlist", false)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ProgramPeak, kwrank9_kwlist, "kwrank9 and kwlist, PL of every contact", "PL",
                  0, "YYY", "kwhub", false)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ProgramPeak, kwrank0_5_2, "kwrank0, kwrank5 and kwrank2, SF", "SF", 0, "YN",
                  "kwhub", false)
    ->Iterations(1);

// An import of adi into an empty folder.
void BM_ImportPeak(benchmark::State& state, const std::string& what, bool wsjtx) {
    Folders& folders = TheFolders();
    const fs::path empty = folders.work.Path() / "empty";
    fs::remove_all(empty);
    fs::create_directories(empty);
    Hold(
        state, what,
        {"kwadif", empty.string(), "import", (wsjtx ? folders.StoreAdi() : folders.Adi()).string()},
        kMostImportMegabytes);
}
BENCHMARK_CAPTURE(BM_ImportPeak, plain, "kwadif import into an empty folder", false)->Iterations(1);
BENCHMARK_CAPTURE(BM_ImportPeak, store, "kwadif import of a WSJT-X log, a store entry per QSO",
                  true)
    ->Iterations(1);

void BM_ExportPeak(benchmark::State& state, const std::string& what, bool wsjtx) {
    Folders& folders = TheFolders();
    if (wsjtx && !folders.storeFault.empty()) {
        state.SkipWithError(folders.storeFault.c_str());
        return;
    }
    Hold(state, what,
         {"kwadif", (wsjtx ? folders.StoreLogbook() : folders.Logbook()).string(), "export", "-o",
          (folders.work.Path() / "out.adi").string()},
         kMostMegabytes);
}
BENCHMARK_CAPTURE(BM_ExportPeak, plain, "kwadif export", false)->Iterations(1);
BENCHMARK_CAPTURE(BM_ExportPeak, store, "kwadif export, a store entry per QSO", true)
    ->Iterations(1);

}  // namespace
}  // namespace kestrel

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return kestrel::RunChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
