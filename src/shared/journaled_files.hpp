#pragma once

#include "platform/drives.hpp"
#include "platform/journal.hpp"

// The files of a logbook folder that its rollback journal covers, and no other.
namespace kestrel {

// The contact file, its key file and deleted-entry list, the set-up file, the county file
// with its key file and list, and the contacts' extension store; each with the length of its
// records.
JournalCoverage JournaledFiles();
// config with its journals covering those files: how every run and tool takes its drives.
Drives::Config WithJournaledFiles(Drives::Config config);

}  // namespace kestrel
