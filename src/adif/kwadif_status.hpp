#pragma once

#include "platform/exit_status.hpp"

// The exit statuses of kwadif; a logbook in use and a file the system refuses end it as they end
// a run of the suite (exit_status::kLogbookInUse, exit_status::kFileError).
namespace kestrel::kwadif_status {

inline constexpr int kDone = 0;     // every record went across as it stood
inline constexpr int kChanged = 1;  // done, but records were refused, broken or changed on the way,
                                    // or the import did not fit the logbook
inline constexpr int kUsage = 2;    // a usage error, a file that cannot be read, no logbook

}  // namespace kestrel::kwadif_status
