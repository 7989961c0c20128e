#pragma once

#include "platform/drives.hpp"
#include "platform/journal.hpp"

// The files of a logbook folder that its rollback journal covers, and no other.
namespace kestrel {

// The contact file, its key file and deleted-entry list, the set-up file, the county file
// with its key file and list, and the contacts' extension store; each with the length of its
// records.
JournalCoverage JournaledFiles();
// The record length at which the journal cuts the stretches of the file of that name: that of
// its coverage, or recordLength for a file it does not cover.
std::size_t JournalRecordLength(std::string_view name, std::size_t recordLength);
// config with its journals covering those files: how every run and tool takes its drives.
Drives::Config WithJournaledFiles(Drives::Config config);

}  // namespace kestrel
