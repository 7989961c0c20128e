#pragma once

#include <cstdint>
#include <string>

#include "shared/disk_swap.hpp"

namespace kestrel {

// kwdesk's own state besides the shared block; it lasts while kwdesk runs.
struct Logbook {
    std::string newLogbook;       // "Y" when the contact file had no contacts at start-up
    double recordToShow = 0;      // the record the display step shows next; 0 means record 1
    int callField = 1;            // the layout field of Station Worked
    std::string lastCall;         // Station Worked of the contact added last
    bool errorTrapArmed = false;  // from the first label on, unhandled errors end in ErrorTrap
    int errorPlace = error_place::kStartUp;  // where kwdesk is at work, for the error trap
};

}  // namespace kestrel
