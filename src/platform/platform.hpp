#pragma once

namespace kestrel {

class Terminal;
class Clock;
class Drives;

// The machine a run of the suite uses: where keys and the screen go, the clock, the files.
struct Platform {
    Terminal& terminal;
    Clock& clock;
    Drives& drives;
};

}  // namespace kestrel
