#include "suite/programs.hpp"

#include <iostream>
#include <utility>

#include "logbook/kwdesk.hpp"
#include "menu/kwhub.hpp"
#include "platform/clock.hpp"
#include "platform/cp437.hpp"
#include "platform/drives.hpp"
#include "platform/exit_status.hpp"
#include "platform/ncurses_terminal.hpp"
#include "platform/printer.hpp"
#include "platform/rig_setting.hpp"
#include "reports/kwlist.hpp"
#include "reports/kwtally.hpp"
#include "setup/kwowner.hpp"
#include "setup/kwpaint.hpp"
#include "shared/journaled_files.hpp"
#include "sort/kwrank0.hpp"
#include "sort/kwrank2.hpp"
#include "sort/kwrank5.hpp"
#include "sort/kwrank9.hpp"
#include "startup/kwstart.hpp"

namespace kestrel {

namespace {

// What the screen held when the run ended, down to its last line with text: printed after the
// terminal is restored, so that the last words of a run (the menu's goodbye, an error report)
// stay on the operator's terminal as they would after a program of a text screen ends.
std::string FinalScreenText(const TextScreen& screen) {
    std::string text;
    std::string pending;
    for (int row = 1; row <= kScreenRows; ++row) {
        std::string line = screen.RowText(row);
        line.erase(line.find_last_not_of(std::string(" \0", 2)) + 1);
        pending += Cp437ToUtf8(line) + "\n";
        if (!line.empty()) text += std::exchange(pending, "");
    }
    return text;
}

}  // namespace

void RegisterPrograms(Suite& suite) {
    suite.Register("kwdesk", KwdeskMain);
    suite.Register("kwhub", KwhubMain);
    suite.Register("kwowner", KwownerMain);
    suite.Register("kwpaint", KwpaintMain);
    suite.Register("kwlist", KwlistMain);
    suite.Register("kwrank0", Kwrank0Main);
    suite.Register("kwrank2", Kwrank2Main);
    suite.Register("kwrank5", Kwrank5Main);
    suite.Register("kwrank9", Kwrank9Main);
    suite.Register("kwstart", KwstartMain);
    suite.Register("kwtally", KwtallyMain);
}

int RunOnTerminal(std::string_view first) {
    try {
        Drives::Config config = WithJournaledFiles(Drives::ConfigFromEnvironment());
        std::unique_ptr<Printer> printer = PrinterFromEnvironment(config.currentDirectory);
        Drives drives(config);
        SystemClock clock;
        std::optional<RigSetting> rig = RigSettingFromEnvironment();
        int status = 0;
        std::string finalScreen;
        {
            NcursesTerminal terminal;
            Suite suite(Platform{terminal, clock, drives, *printer, rig ? &*rig : nullptr});
            RegisterPrograms(suite);
            status = suite.Run(first);
            finalScreen = FinalScreenText(suite.Screen());
        }
        std::cout << finalScreen << std::flush;
        return status;
    } catch (const NcursesTerminal::TooSmall& small) {
        std::cerr << small.what() << "\n";
        return exit_status::kTerminalTooSmall;
    } catch (const std::exception& error) {
        std::cerr << "Kestrel stopped: " << error.what() << "\n";
        return exit_status::kSoftware;
    }
}

}  // namespace kestrel
