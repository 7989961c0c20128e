#pragma once

// The exit status a run of the suite ends with, for the shell that started it.
namespace kestrel::exit_status {

inline constexpr int kOk = 0;
inline constexpr int kNotInSuite = 1;        // a hand-over to a program that is not part of it
inline constexpr int kTerminalTooSmall = 1;  // the terminal cannot show 80 columns and 25 lines
inline constexpr int kErrorTrap = 3;         // kwdesk's error trap ended the run
inline constexpr int kSoftware = 70;         // an unexpected failure (EX_SOFTWARE)
inline constexpr int kFileError = 74;        // a file the system refused (EX_IOERR)
inline constexpr int kLogbookInUse = 75;     // the logbook is open in another run (EX_TEMPFAIL)
inline constexpr int kBadLayout = 78;        // a screen layout the program cannot use (EX_CONFIG)

}  // namespace kestrel::exit_status
