#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/shared_state.hpp"

// The disk-swap prompt of a single-drive set-up, and the error trap of kwdesk.
namespace kestrel {

struct Context;

// The diskette marker of programs that work on the county file.
inline constexpr std::string_view kCountyDiskette = "KWCOUNTY";

// What the disk-swap prompt knows of the diskettes: state 1 once the data diskette has been
// asked for, and the name of the data diskette (empty, or the county marker).
struct SwapState {
    std::int16_t state = 0;
    std::string disketteName;
};

// When both the data and the program path are "A:": discards up to 15 keys typed ahead, closes
// all files and asks for the data diskette the first time, the program diskette every later
// time, waiting for any key. Otherwise does nothing.
void DiskSwapPrompt(Context& ctx);

// Places of kwdesk that the error trap names after "ERL = ". The hundreds name the routine
// group, the rest the step within it; a number, once given, always names the same place.
namespace error_place {
inline constexpr int kStartUp = 100;
inline constexpr int kCommandLoop = 200;
inline constexpr int kAdd = 300;
inline constexpr int kChange = 310;
inline constexpr int kDelete = 320;
inline constexpr int kEntryForm = 400;
inline constexpr int kFind = 500;
inline constexpr int kGet = 510;
inline constexpr int kBrowse = 520;
inline constexpr int kQslMark = 600;
inline constexpr int kMailingLabel = 610;
inline constexpr int kReportLabel = 620;
}  // namespace error_place

// kwdesk's handler of errors nothing else handles: an empty line, "ERL = " and the place,
// every file closed; the run is to end with exit_status::kErrorTrap.
Transfer ErrorTrap(Context& ctx, int place);

}  // namespace kestrel
