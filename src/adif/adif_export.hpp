#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "adif/tool_logbook.hpp"
#include "adif/tool_report.hpp"

// kwadif export: every contact of the logbook as an ADI file.
namespace kestrel {

struct ExportRequest {
    std::optional<std::filesystem::path> output;  // none: the file goes to out
    std::string_view programVersion;
    // When given, only contacts of a date (YYYYMMDD) on or after since, on or before until.
    std::optional<std::string> since;
    std::optional<std::string> until;
};

// Writes the contacts of the session's logbook (not the default record, not deleted records)
// in the order of their dates (the year by FullYear) and times on, contacts of equal date and
// time in record order, after a header stamped with the clock's date and time. A file named by
// the request is replaced as a whole once all of it is made, so a failure leaves the old one.
// What was changed on the way (characters outside ASCII) goes to report line by line, then the
// counts. Gives the exit status: kDone, or kChanged when a value had to be changed. Failures of
// the files raise FileError, refusals of the logbook RunStopped.
int ExportLogbook(ToolSession& session, const ExportRequest& request, std::ostream& out,
                  ToolReport& report);

}  // namespace kestrel
