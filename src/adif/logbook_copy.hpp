#pragma once

#include <optional>
#include <string>

#include "adif/tool_logbook.hpp"
#include "adif/tool_report.hpp"
#include "shared/field_store.hpp"

// The contacts of a logbook and their extension fields as an export reads them. With no run on
// the logbook, kwadif opens it under the folder's lock as a run does (an interrupted change put
// back first). While a run of the suite has it open, kwadif reads its files beside that run,
// without the lock, between two of the run's changes (under the folder's commit lock, shared),
// so that a contact being saved at that moment is in the copy whole, with its extension fields,
// or not at all; a change of the run that is cut short and not yet put back is waited for a
// while, then the export is refused.
namespace kestrel {

struct LogbookCopy {
    StoredContacts contacts;
    FieldStoreLoad store;  // entries dropped or a damaged store are told as they are met
    std::optional<std::string> setup;  // record 1 of the set-up file, when it has one
};

// How often and how long apart a copy beside a run is tried when the run's journal holds a
// change not yet complete or a file is replaced on the way.
inline constexpr int kCopyTries = 50;
inline constexpr int kCopyPauseMilliseconds = 100;

// The copy of the session's logbook; what the store met is told in report. Refusals as
// OpenLogbook's (RunStopped), and RunStopped (exit_status::kLogbookInUse) when no copy between
// two changes of the run was had.
LogbookCopy ReadLogbookCopy(ToolSession& session, ToolReport& report);

}  // namespace kestrel
