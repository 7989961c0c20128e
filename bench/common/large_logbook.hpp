#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A logbook the size of an active operator's after many years, made at run time for the
// benchmarks: 200,000 contacts, 51 MB of contact records, and the baselines they are held against.
namespace kestrel::bench {

inline constexpr int kLargeContacts = 200000;

// The contacts of the large logbook: kLargeContacts, or KESTREL_BENCH_CONTACTS when it is set (a
// smaller logbook tries the benchmarks out quickly).
int LargeContactCount();

// count contact records in record order, the same for the same count: calls of many prefixes
// (some worked more than once), dates over twenty years in no order, times, bands, modes,
// reports, names, cities, notes; most in a state, some in a country outside the states, a few
// with a code the state table lacks; QSL cards sent and received at random, some duplicates.
std::vector<std::string> LargeContacts(int count);

// The contact file of the contacts: the default record, then the contacts.
std::string ContactFileOf(const std::vector<std::string>& contacts);

// The ADI file of the contacts as the export writes it, dated 06-01-2025, to out; as text.
void WriteAdi(const std::vector<std::string>& contacts, std::ostream& out);
std::string AdiTextOf(const std::vector<std::string>& contacts);

// Writes a logbook of the contacts into folder: contact file, deleted-entry list and the owner's
// set-up record, without an index.
void WriteLogbookFiles(const std::filesystem::path& folder,
                       const std::vector<std::string>& contacts);

// Writes the index of the logbook in folder as its own rebuild writes it: kwrank5 and kwrank2,
// asked as kwdesk asks for the index of a new logbook. Empty when the index was built, else what
// went wrong.
std::string RebuildIndex(const std::filesystem::path& folder, std::size_t contacts);

// The best time in milliseconds of runs of work.
double BestMilliseconds(int runs, const std::function<void()>& work);

// Reads a file once from start to end in 64 KB blocks; gives the bytes read.
std::size_t ReadOnce(const std::filesystem::path& path);

// Writes bytes to a new file at path, closed but not forced out, as a program's output is.
void WriteFileOnce(const std::filesystem::path& path, const std::string& bytes);

}  // namespace kestrel::bench
