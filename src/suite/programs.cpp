#include "suite/programs.hpp"

#include <iostream>

#include "menu/kwhub.hpp"
#include "platform/clock.hpp"
#include "platform/drives.hpp"
#include "platform/ncurses_terminal.hpp"
#include "platform/printer.hpp"
#include "startup/kwstart.hpp"

namespace kestrel {

void RegisterPrograms(Suite& suite) {
    suite.Register("kwhub", KwhubMain);
    suite.Register("kwstart", KwstartMain);
}

int RunOnTerminal(std::string_view first) {
    try {
        Drives::Config config = Drives::ConfigFromEnvironment();
        std::unique_ptr<Printer> printer = PrinterFromEnvironment(config.currentDirectory);
        Drives drives(config);
        SystemClock clock;
        int status = 0;
        {
            NcursesTerminal terminal;
            Suite suite(Platform{terminal, clock, drives, *printer});
            RegisterPrograms(suite);
            status = suite.Run(first);
        }
        return status;
    } catch (const NcursesTerminal::TooSmall& small) {
        std::cerr << small.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "Kestrel stopped: " << error.what() << "\n";
        return 70;
    }
}

}  // namespace kestrel
