#pragma once

#include <cstdint>
#include <string>

#include "shared/context.hpp"
#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/record_number.hpp"

namespace kestrel {

// The contact file's slots of the block: the current record, the one shown, and the count of
// records. The block keeps them as doubles for the programs it travels to; the logbook reads and
// writes them only here, as record numbers (a value that is no record number reads as 0).
inline RecordNumber CurrentContact(const Context& ctx) {
    return RecordNumberOf(ctx.st.currentRecord[kContactFile]);
}
inline void SetCurrentContact(Context& ctx, RecordNumber record) {
    ctx.st.currentRecord[kContactFile] = BlockNumber(record);
}
inline RecordNumber ContactCount(const Context& ctx) {
    return RecordNumberOf(ctx.st.recordCount[kContactFile]);
}
inline void SetContactCount(Context& ctx, RecordNumber count) {
    ctx.st.recordCount[kContactFile] = BlockNumber(count);
}

// kwdesk's own state besides the shared block; it lasts while kwdesk runs.
struct Logbook {
    std::string newLogbook;         // "Y" when the contact file had no contacts at start-up
    RecordNumber recordToShow = 0;  // the record the display step shows next; 0 means record 1
    int callField = 1;              // the layout field of Station Worked
    std::string lastCall;           // Station Worked of the contact added last
    bool errorTrapArmed = false;    // from the first label on, unhandled errors end in ErrorTrap
    std::string savedNote;          // what the command at work has saved ("The contact W8XYZ is
                                    // saved as entry 2."), told when a stop ends the run after it
    int errorPlace = error_place::kStartUp;  // where kwdesk is at work, for the error trap
};

}  // namespace kestrel
