#pragma once

#include <filesystem>
#include <vector>

#include "adif/tool_logbook.hpp"
#include "adif/tool_report.hpp"

// kwadif import: the QSOs of ADI files as new contacts of the logbook, all or nothing.
namespace kestrel {

struct ImportRequest {
    std::vector<std::filesystem::path> files;
    bool dryRun = false;  // read and check everything, write nothing
};

// Reads every file through, then writes every QSO that is not in the logbook yet (nor earlier
// in the files) as a contact, in the order of the files, under record numbers from the
// deleted-entry list first and then after the last record, and rebuilds the index: all of it
// one operation, so that a failure or a kill leaves the logbook as it was or holds all of them.
// A folder without a logbook first gets one, made as the first start of kwdesk makes it (which
// report tells), when there are new QSOs to write and they fit; a dry run makes none.
// A QSO is the same as another when its call, date, time on and band are (QsoIdentity). A QSO
// without QSL marks gets "D" when its station is in the logbook or earlier in the files, else
// "N". Files are opened before the logbook is touched: one that cannot be opened or read stops
// the run with RunStopped (kwadif_status::kUsage) and nothing written. Imports that would not
// fit the record numbers the index can link are refused before anything is written. Each
// finding goes to report as it comes, then a summary per file and the outcome. Gives the exit
// status: kDone when every QSO went in (or was there already) as it stood, kChanged when some
// were refused, broken or changed on the way, or the import did not fit.
int ImportFiles(ToolSession& session, const ImportRequest& request, ToolReport& report);

}  // namespace kestrel
