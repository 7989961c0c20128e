#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/context.hpp"
#include "support/suite_harness.hpp"

// Builds logbook files from readable descriptions, so a test states its data in a few lines,
// and reads them back as bytes and link rows.
namespace kestrel::testing {

// A contact as a test states it; every other position of the record is blank.
struct Contact {
    std::string call{};  // Station Worked; empty for a deleted record
    std::string date = "06-01-89";
    std::string name{};
    std::string city{};
    std::string state{};
    std::string country{};
    std::string qsl = "NN";  // QSL sent and received
    std::string key{};       // the call-district key; empty: made from the call
};

// count contacts with calls of many prefixes and districts, the same for the same seed.
std::vector<Contact> RandomContacts(int count, std::uint32_t seed);

// The 255 characters of a contact record.
std::string ContactRecord(const Contact& contact);
// A record of length blanks with texts put into fields (each padded or cut to its span).
std::string RecordWith(std::size_t length,
                       std::vector<std::pair<FieldSpan, std::string_view>> fields = {});

// The set-up record of an owner who has set up the colours (five texts of two characters in
// the order of setup_record::kColours), the call sign and the labels.
std::string OwnerRecord(const std::string& colours = " 0 7 7 0 0",
                        const std::string& call = "XQ0Z");

// One key record: its record number, its links and its side.
struct KeyRow {
    int record = 0;
    int left = 0;
    int right = 0;
    int parent = 0;
    char side = ' ';
    bool operator==(const KeyRow&) const = default;
};
// The 13 characters of a key record with links of 4 ("   0   3   1R").
std::string KeyRecord(const KeyRow& row);
// A whole key file of the wide form from rows put at their record numbers (records between them
// NULs): record 1's row as the header with its mark, every node with an even balance.
std::string WideKeyFile(const std::vector<KeyRow>& rows);
// The levels of a wide key file's tree below its header, its nodes in key order into order;
// nothing when a node's links, side or balance byte disagree with the tree it is in, or the tree
// is not balanced (a node's subtrees differ by more than one level).
std::optional<int> WideTreeLevels(const std::string& keyFile, std::vector<int>& order);
// Rows of a height-balanced tree over data records listed in key order, hung from header
// record 1 as the sort programs build it (the lower middle of each range is the node).
std::vector<KeyRow> BalancedTree(const std::vector<int>& inKeyOrder);

// The records of a key file in key order, by walking the tree from its header.
std::vector<int> InKeyOrder(const std::vector<KeyRow>& rows);

// The records of a deleted-entry list: N, T and the reusable numbers, bottom first.
std::string DeletedList(double count, const std::vector<double>& reusable);

class LogbookFixture;

// The names of the files of folder that hold part in them (".kestrel-new"), in order.
std::vector<std::string> FilesNamedWith(const std::filesystem::path& folder, std::string_view part);

// What is wrong with the logbook of a folder, if anything: its index must hold every contact
// with a call once, in key order, each node hanging where its parent says; its deleted-entry
// list must count the contact file's whole records and offer only empty ones, each once.
std::vector<std::string> LogbookFaults(const LogbookFixture& files);

// Files of one logbook folder.
class LogbookFixture {
public:
    explicit LogbookFixture(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // HCONTACT.DAT: record 1 the default record (blank but for its date), then the contacts.
    void WriteContacts(const std::vector<Contact>& contacts) const;
    // HCONTACT.KEY from rows put at their record numbers; records between them are NULs.
    void WriteKeyFile(const std::vector<KeyRow>& rows,
                      std::string_view name = "HCONTACT.KEY") const;
    // A balanced index over the contact file as it is on disk (by the call-district keys, equal
    // keys in record order); empty records are left out.
    void WriteBalancedIndex() const;
    void WriteDeletedList(double count, const std::vector<double>& reusable) const;

    void Write(std::string_view name, std::string_view bytes) const;
    std::string Read(std::string_view name) const;
    // Record r (from 1) of a file of fixed records; empty past the end.
    std::string Record(std::string_view name, std::size_t length, int r) const;
    // The key file as rows, record 1 first, in the form it holds.
    std::vector<KeyRow> KeyRows(std::string_view name = "HCONTACT.KEY") const;
    // The deleted-entry list as its values N, T, entries.
    std::vector<double> ListValues(std::string_view name = "QXDELF01.DAT") const;
    std::filesystem::path Path(std::string_view name) const { return folder_ / std::string(name); }

private:
    std::filesystem::path folder_;
};

// A program's context on the scripted suite with kwstart's start values, and the fixture of
// its logbook folder: for tests that call the routine library directly. The drive letters of
// mappedDrives get folders of their own (SuiteHarness::MapDrive) before the context is made.
class RoutineTest : public ::testing::Test {
protected:
    explicit RoutineTest(std::string_view mappedDrives = "");

    SuiteHarness harness;
    Context ctx;
    LogbookFixture files;
};

}  // namespace kestrel::testing
