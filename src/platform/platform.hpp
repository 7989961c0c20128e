#pragma once

namespace kestrel {

class Terminal;
class Clock;
class Drives;
class Printer;

// The machine a run of the suite uses: where keys and the screen go, the clock, the files,
// the line printer.
struct Platform {
    Terminal& terminal;
    Clock& clock;
    Drives& drives;
    Printer& printer;
};

}  // namespace kestrel
