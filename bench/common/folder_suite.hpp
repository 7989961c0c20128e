#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "platform/drives.hpp"
#include "platform/printer.hpp"
#include "platform/scripted_terminal.hpp"
#include "suite/suite.hpp"

// The suite on the scripted terminal in a logbook folder of the caller's choosing (also its
// current folder), printing to the file PRINTER.TXT in it: the benchmarks run the programs there
// as an operator meets them.
namespace kestrel::bench {

class FolderSuite {
public:
    explicit FolderSuite(const std::filesystem::path& folder);

    // Control reaching program ends the run there.
    void StopAt(const std::string& program);

    struct Outcome {
        double milliseconds = 0;
        std::string fault;  // empty when the run ended at a stop, or by itself with no stops
    };
    // One run that hands control to program with the block kwstart leaves, the action code and
    // the owner's set-up copy (kwstart itself is started on its own, as a run begins), keys
    // pressed; settle may change the block further. Keys left over are dropped.
    Outcome Run(const std::string& program, int action, const std::string& keysPressed,
                const std::function<void(SharedState&)>& settle = {});
    // One run of the program of the menu's row code, handed the row's four numbers as the menu
    // hands them, with the record count of the contact file as the logbook leaves it.
    Outcome RunFromMenu(std::string_view code, const std::string& keysPressed);

    const std::filesystem::path folder;
    ScriptedTerminal keys;
    FixedClock clock{CivilDate{1989, 6, 1}, TimeOfDay{14, 30}};
    Drives drives;
    FilePrinter printer;
    Suite suite;

private:
    bool stopped_ = false;
    bool anyStop_ = false;
};

}  // namespace kestrel::bench
