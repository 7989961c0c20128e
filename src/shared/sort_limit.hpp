#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/record_number.hpp"

// How many records an index rebuild and the date-order selection take, and the section files a
// sort of a logbook that fits the narrow key file writes.
namespace kestrel {

// The records a sort takes into memory at a time and sorts together: a section.
inline constexpr int kSectionSize = 1000;

// The most records an index rebuild takes: as many as a link of the wide key file names.
RecordNumber MostSortedRecords();

// count as a count the sort can take: from 0 to most. Anything else gives nothing.
std::optional<RecordNumber> SortableCount(RecordNumber count,
                                          RecordNumber most = MostSortedRecords());

// What the operator is told when SortableCount gives nothing; holder says what holds at most
// `most` records.
std::string TooManyRecordsMessage(RecordNumber count, RecordNumber most = MostSortedRecords(),
                                  std::string_view holder = "an index");

// A sort of kSectionSize to kMostRecordsInSectionFiles records writes every section to a
// section file of its own, as logbooks of the narrow key file have always had them: ten at
// most. A larger sort keeps its sections in memory and writes none; no program reads them.
inline constexpr RecordNumber kMostRecordsInSectionFiles = 9999;
bool WritesSectionFiles(RecordNumber count);
// The most section files a sort writes: 10.
int MostSectionFiles();

// "QXKEY" and the section number after a "0", then ".key": QXKEY01.key, QXKEY010.key.
std::string SectionFileName(int section);

}  // namespace kestrel
