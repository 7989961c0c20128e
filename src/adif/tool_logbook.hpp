#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "adif/tool_report.hpp"
#include "platform/clock.hpp"
#include "platform/drives.hpp"
#include "platform/null_terminal.hpp"
#include "platform/printer.hpp"
#include "platform/text_screen.hpp"
#include "shared/context.hpp"

// The logbook as a command-line tool uses it: through the data layer, with a context made
// without the runner (its block holding the start values of a cold start) on a terminal that
// shows nothing, under the same lock on the logbook folder as a run of the suite.
namespace kestrel {

class ToolSession {
public:
    // config: the folder of the logbook as the current folder, the drive letters, the layouts.
    ToolSession(Drives::Config config, Clock& clock);
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    Context& Ctx() { return ctx_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    NullTerminal terminal_;
    Drives drives_;
    std::unique_ptr<Printer> printer_;
    Platform platform_;
    SharedState state_;
    TextScreen screen_;
    Context ctx_;
};

// The contacts of the logbook as read in one go: records 2 to the last whole one.
class StoredContacts {
public:
    StoredContacts() = default;
    StoredContacts(std::string bytes, std::size_t records) : bytes_(std::move(bytes)) {
        bytes_.resize(records * kRecordWorkLength, '\0');
    }
    std::size_t Size() const { return bytes_.size() / kRecordWorkLength; }
    std::string_view Record(std::size_t index) const {  // of record index + 2
        return std::string_view(bytes_).substr(index * kRecordWorkLength, kRecordWorkLength);
    }

private:
    std::string bytes_;
};

// What OpenLogbook does with a folder that holds no logbook yet.
enum class NoLogbook {
    kRefuse,  // RunStopped (kwadif_status::kUsage), nothing made
    kAccept,  // gives 0, nothing made, once the layout a new logbook would take is checked
};

// Opens the contact file of the session's folder as file 1 with the selectors on it: the
// folder's lock is taken (RunStopped when another run holds it) and a change an interrupted run
// left is put back, which report tells. A folder that does not exist is refused with RunStopped
// (kwadif_status::kUsage). A folder without a logbook (no contact file, or one without its
// default record) is handled as absent says; when it is accepted, the contact layout the default
// record of a new logbook comes from is loaded and checked as kwdesk checks it (RunStopped,
// exit_status::kBadLayout, when it cannot serve). Gives the whole records the contact file holds.
std::size_t OpenLogbook(ToolSession& session, ToolReport& report,
                        NoLogbook absent = NoLogbook::kRefuse);

// Makes the logbook in the session's folder where OpenLogbook accepted there was none, as the
// first start of kwdesk makes it, and opens it as OpenLogbook does; a file of an earlier logbook
// that it sets aside is reported. Gives its records (1).
std::size_t MakeLogbook(ToolSession& session, ToolReport& report);

// Records 2 to records of the open contact file.
StoredContacts ReadStoredContacts(Context& ctx, std::size_t records);

// How many of the stored records hold a contact.
std::size_t CountContacts(const StoredContacts& contacts);

}  // namespace kestrel
