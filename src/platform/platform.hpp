#pragma once

namespace kestrel {

class Terminal;
class Clock;
class Drives;
class Printer;
struct RigSetting;

// The machine a run of the suite uses: where keys and the screen go, the clock, the files,
// the line printer, and the radio when the run has one.
struct Platform {
    Terminal& terminal;
    Clock& clock;
    Drives& drives;
    Printer& printer;
    RigSetting* rig = nullptr;  // none: nothing asks a radio
};

}  // namespace kestrel
