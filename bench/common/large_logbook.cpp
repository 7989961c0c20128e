/*
 * Makes a large logbook in memory and on disk for benchmarks. LargeContacts builds fixed-length
 * records, which ContactFileOf joins into the contact file and WriteAdi turns into ADI text.
 * WriteLogbookFiles must fill a folder before RebuildIndex runs the suite's own sort programs
 * there. The remaining functions time a piece of work and supply the plain reads and writes it is
 * compared with.
 */
#include "common/large_logbook.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "adif/adif_writer.hpp"
#include "adif/contact_export.hpp"
#include "bench_timing.hpp"
#include "common/folder_suite.hpp"
#include "shared/call_key.hpp"
#include "shared/key_index.hpp"
#include "shared/record_layout.hpp"
#include "shared/state_table.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel::bench {

namespace cr = contact_record;

namespace {

// The text with every run of blanks and line ends made one blank.
std::string Squeezed(std::string_view text) {
    std::string squeezed;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        // Blanks at the start are dropped, but one at the end stays: " a \n b " becomes "a b ".
        if (!blank || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += blank ? ' ' : c;
    }
    return squeezed;
}

// Keeps only the last two digits, so 105 gives "05".
std::string TwoDigits(unsigned n) {
    return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

int LargeContactCount() {
    const char* chosen = std::getenv("KESTREL_BENCH_CONTACTS");
    // atoi gives 0 for text without a leading number, so such a value, like zero or a negative
    // one, falls back to kLargeContacts.
    const int count = chosen == nullptr ? 0 : std::atoi(chosen);
    return count > 0 ? count : kLargeContacts;
}

std::vector<std::string> LargeContacts(int count) {
    static const char* const kModes[] = {"SSB", "CW ", "FT8", "USB", "FT4", "RTT", "FM "};
    static const char* const kFrequencies[] = {"  14.074", "   7.040", "  21.250", "   3.573",
                                               "  28.400", " 144.300", "  10.136"};
    static const char* const kCountries[] = {"CANADA", "JAPAN", "ENGLAND", "GERMANY", "FRANCE",
                                             "ITALY",  "SPAIN", "BRAZIL",  "MEXICO",  "CUBA"};
    static const char* const kMarks[] = {"NN", "YN", "YY", "NY", "DD"};
    std::mt19937 random(1989);
    // Each call takes one number from the shared sequence, so adding, removing or moving a draw
    // changes the contacts that follow.
    auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    std::vector<std::string> contacts;
    contacts.reserve(static_cast<std::size_t>(count));
    for (const testing::Contact& c : testing::RandomContacts(count, 1989)) {
        std::string contact(cr::kLength, ' ');
        PutField(contact, cr::kStation, c.call);
        BuildCallKey(contact, "A");
        // Years run from 80 to 99, and days stop at 28 so that each date exists in its month.
        PutField(contact, cr::kDate,
                 TwoDigits(1 + below(12)) + "-" + TwoDigits(1 + below(28)) + "-" +
                     TwoDigits((80 + below(20)) % 100));
        const std::string on = TwoDigits(below(24)) + TwoDigits(below(60));
        PutField(contact, cr::kTimeOn, on);
        PutField(contact, cr::kTimeOff, on);
        PutField(contact, cr::kFrequency, kFrequencies[below(7)]);
        PutField(contact, cr::kMode, kModes[below(7)]);
        PutField(contact, cr::kReportSent, " 59");
        PutField(contact, cr::kReportReceived, "579");
        PutField(contact, cr::kPower, "100");
        PutField(contact, cr::kName, "Operator " + c.call);
        PutField(contact, cr::kCityLine, "Springfield");
        PutField(contact, cr::kNote, "Worked with the club station");
        // Of 20 equal chances, 0 to 13 give a state (70%), 14 to 17 a country (20%), 18 the code
        // XX (5%), and 19 leaves both fields blank (5%).
        const unsigned kind = below(20);
        if (kind < 14) {
            PutField(contact, cr::kState, StateTable()[below(51)].code);
        } else if (kind < 18) {
            // The number from 0 to 39 spreads ten names over as many as 400 different country
            // texts, such as "JAPAN 7".
            PutField(contact, cr::kCountry,
                     std::string(kCountries[below(10)]) + " " + std::to_string(below(40)));
        } else if (kind == 18) {
            PutField(contact, cr::kState, "XX");
        }
        PutField(contact, cr::kQslMarks, kMarks[below(5)]);
        contacts.push_back(std::move(contact));
    }
    return contacts;
}

std::string ContactFileOf(const std::vector<std::string>& contacts) {
    // The default record is record 1, so contacts[0] becomes record 2. Each contact must be
    // exactly kLength long, or the records after it would shift.
    std::string bytes = testing::RecordWith(cr::kLength, {{cr::kDate, "06-01-89"}});
    bytes.reserve((contacts.size() + 1) * cr::kLength);
    for (const std::string& contact : contacts)
        bytes += contact;
    return bytes;
}

void WriteAdi(const std::vector<std::string>& contacts, std::ostream& out) {
    const CivilDate today{2025, 6, 1};
    AdifWriter writer(out);
    // The fixed date and time keep the output the same for the same contacts, so sizes can be
    // compared between runs.
    writer.WriteHeader({"bench", today, 12, 0, 0});
    for (const std::string& contact : contacts) {
        ExportContact(contact, {today}, writer);
        writer.EndRecord();
    }
    writer.Flush();
}

std::string AdiTextOf(const std::vector<std::string>& contacts) {
    std::ostringstream out;
    WriteAdi(contacts, out);
    return out.str();
}

void WriteLogbookFiles(const std::filesystem::path& folder,
                       const std::vector<std::string>& contacts) {
    testing::LogbookFixture files(folder);
    files.Write("HCONTACT.DAT", ContactFileOf(contacts));
    // The count includes the default record; the list itself starts empty.
    files.WriteDeletedList(static_cast<double>(contacts.size() + 1), {});
    files.Write("KWOWNER.DAT", testing::OwnerRecord());
}

std::string RebuildIndex(const std::filesystem::path& folder, std::size_t contacts) {
    FolderSuite rebuild(folder);
    // Reaching kwhub counts as the end of the rebuild; a run that ends without getting there comes
    // back as a fault.
    rebuild.StopAt("kwhub");
    const double records = static_cast<double>(contacts + 1);
    // A logbook past the narrow key file gets the wide one, and the rebuild waits for a key after
    // telling the operator so.
    const bool widens = static_cast<RecordNumber>(contacts + 1) > kKeyFileFormat.HighestLink();
    const FolderSuite::Outcome outcome =
        rebuild.Run("kwrank5", 411, widens ? "{Enter}" : "",
                    [records](SharedState& st) { st.recordCount[kContactFile] = records; });
    if (!outcome.fault.empty()) return "the rebuild stopped: " + Squeezed(outcome.fault);
    std::error_code none;
    // Checks the size alone: 200,000 contacts need a key file of at least 2,600,000 bytes. A
    // missing file sets none and fails too.
    const auto keyBytes = std::filesystem::file_size(folder / "HCONTACT.KEY", none);
    if (none || keyBytes < 13 * static_cast<std::uintmax_t>(contacts))
        return "the rebuild wrote no index of every contact";
    return {};
}

double BestMilliseconds(int runs, const std::function<void()>& work) {
    // The least time is kept because other activity on the machine tends only to add to it. With
    // runs at 0 the result stays 1e300.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
    }
    return best;
}

std::size_t ReadOnce(const std::filesystem::path& path) {
    std::vector<char> block(1 << 16);
    return ReadFileOnce(path, block);
}

void WriteFileOnce(const std::filesystem::path& path, const std::string& bytes) {
    // Opening with "wb" empties a file already at path.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

}  // namespace kestrel::bench
