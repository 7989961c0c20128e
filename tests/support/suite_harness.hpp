#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.hpp"
#include "platform/drives.hpp"
#include "platform/printer.hpp"
#include "platform/rig_setting.hpp"
#include "platform/scripted_terminal.hpp"
#include "suite/suite.hpp"

namespace kestrel::testing {

// A temporary folder that is removed again at the end of a test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The suite on the scripted backend: keys from a script, a fixed clock (06-01-1989, 14:30 UTC)
// and a temporary folder as the current directory and data drive.
class SuiteHarness {
public:
    SuiteHarness();

    // The suite's own programs are registered; Probe adds a program that records the block it
    // is handed and ends the run.
    void Probe(const std::string& name);
    const SharedState& Probed(const std::string& name) const;
    bool WasProbed(const std::string& name) const { return probed_.count(name) != 0; }

    int Run(const std::string& first) { return suite->Run(first); }
    // What a program module is given, for tests that call routines directly.
    ProgramStart Start() { return suite->Start(); }

    // As a new process of the suite after the last one ended: the folders the last one locked
    // are released with their journals, so the next run takes their locks afresh and recovers a
    // journal an interrupted change left. Programs registered since the start are dropped.
    void NewProcess() { Rebuild(); }

    // The run has a rig: the rigctld at address, as KESTREL_RIG would name it.
    void UseRig(const NetAddress& address, std::chrono::milliseconds answerTime = kRigAnswerTime);
    const RigSetting& Rig() const { return *rig_; }

    // The run prints on printer (as PrinterFromEnvironment makes one) in place of the fake one.
    void UsePrinter(std::unique_ptr<Printer> chosen);

    // Maps drive letter to a folder of its own (created under the temporary folder).
    std::filesystem::path MapDrive(char letter);
    // The layout folder the suite reads from.
    static std::filesystem::path LayoutDirectory();

    std::string Row(int row) const { return suite->Screen().RowText(row); }
    std::string Text(int row, int column, int length) const {
        return suite->Screen().Text(row, column, length);
    }
    // True when the stretch of row is all in the colours fg on bg.
    bool InColours(int row, int column, int length, int fg, int bg) const;

    TempDir folder;
    ScriptedTerminal keys;
    FakePrinter printer;
    FixedClock clock{CivilDate{1989, 6, 1}, TimeOfDay{14, 30}};
    std::unique_ptr<Drives> drives;
    std::unique_ptr<Suite> suite;

private:
    void Rebuild();

    Drives::Config config_;
    std::optional<RigSetting> rig_;
    std::unique_ptr<Printer> chosenPrinter_;
    std::map<std::string, SharedState> probed_;
    std::vector<std::string> probes_;
};

}  // namespace kestrel::testing
