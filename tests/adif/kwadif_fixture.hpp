#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.hpp"
#include "shared/record_layout.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

// kwadif run on a logbook folder of its own, the clock standing still.
namespace kestrel::testing {

using Placed = std::vector<std::pair<FieldSpan, std::string_view>>;

// A contact record as the logbook writes one: W1AW on 01-05-24, marks NN, the fields placed,
// the key from the call.
std::string ContactWith(const Placed& fields);

// An ADI text of records, each given as its fields' tags and data ("<CALL:4>W1AW ...").
std::string AdiText(const std::vector<std::string>& records);

// count QSOs of distinct calls, dates and times, as a file of another program has them.
std::string ManyQsos(int count);

struct KwadifRun {
    int status = 0;
    std::string out;
    std::string err;
};

class KwadifTest : public ::testing::Test {
protected:
    KwadifTest() : files(folder.Path()) {}

    // kwadif with the arguments on the logbook of the folder (its current folder).
    KwadifRun Run(const std::vector<std::string>& args) { return RunIn(folder.Path(), args); }
    // The same with logbook as the current folder and layouts as the layout folder.
    KwadifRun RunIn(const std::filesystem::path& logbook, const std::vector<std::string>& args,
                    const std::filesystem::path& layouts = SuiteHarness::LayoutDirectory());

    // The logbook: the default record, then the records given (an empty string: a deleted
    // record), a balanced index over them and a list of the deleted ones.
    void WriteLogbook(const std::vector<std::string>& contacts);
    // A file of the folder with the text.
    std::string WriteFile(std::string_view name, std::string_view text) const;

    // The contact file, index and list as bytes.
    std::vector<std::string> Snapshot() const;
    // The records of the contact file after the default record that hold a contact.
    std::vector<std::string> Contacts() const;

    TempDir folder;
    LogbookFixture files;
    FixedClock clock{{2025, 6, 1}, {14, 30}};
};

}  // namespace kestrel::testing
