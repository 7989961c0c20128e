#pragma once

#include <optional>
#include <string>

// How many records an index rebuild and the date-order selection can take: no more than a key
// link can name, which also keeps the sort within its ten sections of 1000; and the names of
// the section files it writes.
namespace kestrel {

// The records a sort takes into memory at a time, each such section written to a file of its
// own when there are several.
inline constexpr int kSectionSize = 1000;

// 9999, the highest record number a link of the key file holds.
int MostSortedRecords();

// The record-count slot as a count the sort can take: a whole number from 0 to
// MostSortedRecords(). Anything else, more records in particular, gives nothing.
std::optional<int> SortableCount(double recordCount);

// What the operator is told when SortableCount gives nothing.
std::string TooManyRecordsMessage(double recordCount);

// The most sections a sort of MostSortedRecords() writes: 10.
int MostSections();

// "QXKEY" and the section number after a "0", then ".key": QXKEY01.key, QXKEY010.key.
std::string SectionFileName(int section);

}  // namespace kestrel
