/*
 * Builds a suite over a temporary folder and builds it anew whenever its setup changes. The
 * setters store their choice in the harness and call Rebuild, which makes the drives and the suite
 * from all that is stored, so references into the earlier suite or drives end there. What probes
 * have recorded stays across rebuilds.
 */
#include "support/suite_harness.hpp"

#include <cstdlib>
#include <stdexcept>

#include "shared/journaled_files.hpp"
#include "suite/programs.hpp"

namespace kestrel::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "kestrel-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in pattern itself.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temp dir");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Taken so that a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path SuiteHarness::LayoutDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* chosen = std::getenv("KESTREL_LAYOUTS"); chosen && *chosen) return chosen;
    return KESTREL_TEST_LAYOUTS;
}

SuiteHarness::SuiteHarness() {
    config_.currentDirectory = folder.Path();
    config_.layoutDirectory = LayoutDirectory();
    config_ = WithJournaledFiles(std::move(config_));
    Rebuild();
}

void SuiteHarness::Rebuild() {
    // The suite was given a reference to the drives, so it goes before they are replaced.
    suite.reset();
    drives = std::make_unique<Drives>(config_);
    Printer& used = chosenPrinter_ ? *chosenPrinter_ : printer;
    suite = std::make_unique<Suite>(Platform{keys, clock, *drives, used, rig_ ? &*rig_ : nullptr});
    RegisterPrograms(*suite);
    for (const std::string& name : probes_) {
        suite->Register(name, [this, name](Context& ctx) {
            // Keeps the state from the latest start, replacing that of an earlier one.
            probed_[name] = ctx.st;
            return EndRun(0);
        });
    }
}

void SuiteHarness::UsePrinter(std::unique_ptr<Printer> chosen) {
    chosenPrinter_ = std::move(chosen);
    Rebuild();
}

void SuiteHarness::Probe(const std::string& name) {
    probes_.push_back(name);
    Rebuild();
}

const SharedState& SuiteHarness::Probed(const std::string& name) const {
    auto it = probed_.find(name);
    if (it == probed_.end()) throw std::logic_error(name + " was never started");
    return it->second;
}

void SuiteHarness::UseRig(const NetAddress& address, std::chrono::milliseconds answerTime) {
    rig_ = RigSetting{address};
    rig_->answerTime = answerTime;
    Rebuild();
}

fs::path SuiteHarness::MapDrive(char letter) {
    fs::path directory = folder.Path() / (std::string("drive-") + letter);
    fs::create_directories(directory);
    config_.drives[letter] = directory;
    Rebuild();
    return directory;
}

bool SuiteHarness::InColours(int row, int column, int length, int fg, int bg) const {
    for (int c = column; c < column + length; ++c) {
        const Cell& cell = suite->Screen().At(row, c);
        if (cell.fg != fg || cell.bg != bg) return false;
    }
    return true;
}

}  // namespace kestrel::testing
