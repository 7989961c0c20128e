#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "shared/record_number.hpp"

// The deleted-entry list of a data file: "QXDELF", the two-digit file number and ".DAT" under
// the data path, records of one 8-byte Microsoft Binary Format double each. Record 1 holds the
// data file's record count N, record 2 the number T of the list's last occupied record (2 when
// empty), records 3 to T the record numbers free for reuse, record T on top.
namespace kestrel {

struct Context;

inline constexpr std::size_t kDeletedListRecordLength = 8;

// The name of the list of a data file: "QXDELF01.DAT".
std::string DeletedListName(int fileNumber);
// Opens the list of the file selector as file 14, creating it when missing.
void OpenDeletedList(Context& ctx);
// A new, empty list: N := the record-count slot of the file selector, T := 2. Closes file 14.
void ResetDeletedList(Context& ctx);
// Opens the list (recreating one shorter than two records) and takes its N as the record-count
// slot; a count that is not a whole number in range gives 0, so the start-up check replaces the
// list. Gives the count taken. The list stays open.
RecordNumber LoadDeletedList(Context& ctx);
// Whether the list of the file selector tells of records, as the list of a logbook that held
// contacts does: a count above 1, or records on it. Opens the list as file 14 and closes it; a
// missing list tells of none.
bool ListTellsOfRecords(Context& ctx);
// The record number for a new record of the file selector: the top of the list, or N + 1.
// With the data file open, N is never more than the whole records it holds, so a new record
// never leaves a hole of NULs before it. Entries that are not whole numbers from 2 to N, or
// whose data record is not empty, are dropped. Never gives more than highest: when only N + 1 is
// left and it is above highest, nothing is changed and false is returned. Sets the current-record
// slot to the number and the record-count slot to N. Closes file 14.
bool TakeRecordNumber(Context& ctx, RecordNumber highest);
// The record numbers for `wanted` new records, in the order that many calls of TakeRecordNumber
// would give them with a record written under each number in between (no number twice), with
// the list opened once: for the many records of one operation. Fewer when the rest would be
// above highest; the slots are set by the last number given. Closes file 14.
std::vector<RecordNumber> TakeRecordNumbers(Context& ctx, std::size_t wanted, RecordNumber highest);
// Puts the current record of the file selector on the list; a number that cannot name a
// reusable record (not whole, below 2, above the data file's highest) is refused and false
// returned. Closes file 14.
bool PushRecordNumber(Context& ctx);
// Puts the record numbers on the list in the order given, as PushRecordNumber would one after
// the other, with the list opened and forced out once for all of them; numbers that cannot
// name a reusable record are left out. The count is written after the numbers, so a list cut
// short on the way holds none of them. Gives how many were put on. Closes file 14.
std::size_t PushRecordNumbers(Context& ctx, std::span<const RecordNumber> numbers);
// What the start-up check found.
enum class ListCheck {
    Trusted,    // the list knows of the records of the data file, no more and no fewer
    Replaced,   // it knew of fewer: a new one was made, and the index wants a rebuild
    FileShort,  // it knew of more than the file holds (a copy cut short): a new one was made
                // from the whole records there are, and the index wants a rebuild
};

// kwdesk's start-up check of the list of the file selector: a list whose count is not the
// whole records the data file holds is deleted and recreated from the file's count, after
// beforeReplacing has been told what was found (so that the rebuild it wants is asked for on
// disk before the list that shows the need is gone). With records in the data file, leaves the
// record-count slot at that count and the list open; with none, the slot at 0. Draws nothing:
// the caller tells the operator.
ListCheck CheckDeletedList(Context& ctx, const std::function<void(ListCheck)>& beforeReplacing);

}  // namespace kestrel
