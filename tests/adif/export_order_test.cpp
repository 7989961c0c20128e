// The order kwadif export writes contacts in: by the date's number as the logbook orders dates,
// then the time on as its bytes, then the place in the contact file.
#include <gtest/gtest.h>

#include <algorithm>

#include "adif/kwadif_status.hpp"
#include "kwadif_fixture.hpp"
#include "shared/contact_date.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
using testing::ContactWith;

class ExportOrder : public testing::KwadifTest {};

TEST_F(ExportOrder, DatesThenTimesThenRecordsAsTheLogbookOrdersThem) {
    // In record order; the calls name their place in the file expected (today is 2025-06-01).
    const struct {
        const char* call;
        const char* date;
        const char* time;
    } records[] = {
        {"K9", "06-01-25", "0000"},
        {"K7", "01-01-00", "1200"},  // 2000
        {"K6", "12-31-99", "2359"},  // 1999
        {"K2", "  -  --0", "1200"},  // a date number of -0, the same as a blank date's 0
        {"K8", "01-01-00",
         "12\xB0"
         "0"},                       // a byte past ASCII after every digit
        {"K0", "01-01--5", "0000"},  // a negative date number
        {"K1", "        ", "1100"},
        {"K3", "UNKNOWN ", "1200"},  // the same date number and time: in record order
        {"K4", "07-04-26", "    "},  // 1926
        {"K5", "07-04-26", "0 00"},
    };
    std::vector<std::string> contacts;
    for (const auto& r : records) {
        contacts.push_back(ContactWith({{cr::kStation, r.call},
                                        {cr::kDate, r.date},
                                        {cr::kTimeOn, r.time},
                                        {cr::kTimeOff, "    "}}));
    }
    WriteLogbook(contacts);
    const testing::KwadifRun run = Run({"export"});
    ASSERT_EQ(run.status, kwadif_status::kChanged) << run.err;  // the byte past ASCII
    std::vector<std::size_t> at;
    for (const char* call : {"K0", "K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9"}) {
        at.push_back(run.out.find(std::string("<CALL:2>") + call));
        ASSERT_NE(at.back(), std::string::npos) << call;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << run.out;
}

TEST_F(ExportOrder, ALargeLogbookComesOutWholeInOrderWithItsFindingsInOrder) {
    // Many more contacts than are made at once, in reverse date order, every 97th without a
    // date, every 89th with a character outside ASCII.
    constexpr int kContacts = 3000;
    std::vector<std::string> contacts;
    for (int i = 0; i < kContacts; ++i) {
        const int day = kContacts - i;  // days of 28 after 01-01-80, later for earlier records
        const CivilDate later{1980 + day / 336, 1 + day % 336 / 28, 1 + day % 28};
        const std::string date = i % 97 == 5 ? "UNKNOWN " : ContactDateText(later);
        contacts.push_back(ContactWith({{cr::kStation, "K" + std::to_string(i)},
                                        {cr::kDate, date},
                                        {cr::kTimeOn, "1200"},
                                        {cr::kName, i % 89 == 7 ? "Jos\x82" : "Jo"}}));
    }
    WriteLogbook(contacts);
    const testing::KwadifRun run = Run({"export"});
    ASSERT_EQ(run.status, kwadif_status::kChanged) << run.err;
    // Those without a date first, in record order, then the others from the last record back.
    std::vector<int> expected;
    for (int i = 0; i < kContacts; ++i)
        if (i % 97 == 5) expected.push_back(i);
    for (int i = kContacts - 1; i >= 0; --i)
        if (i % 97 != 5) expected.push_back(i);
    std::vector<int> written;
    std::vector<int> told;
    for (std::size_t at = run.out.find("<CALL:"); at != std::string::npos;
         at = run.out.find("<CALL:", at + 1)) {
        const std::size_t value = run.out.find('>', at) + 2;  // after the K
        written.push_back(std::stoi(run.out.substr(value, run.out.find(' ', value) - value)));
    }
    EXPECT_EQ(written, expected);
    for (std::size_t at = run.err.find("entry "); at != std::string::npos;
         at = run.err.find("entry ", at + 1))
        told.push_back(std::stoi(run.err.substr(at + 6)) - 1);  // entry n is record n + 1
    std::vector<int> findings;
    for (int i : expected) {
        if (i % 89 == 7) findings.push_back(i);  // its NAME, then its date when it has none
        if (i % 97 == 5) findings.push_back(i);
    }
    EXPECT_EQ(told, findings);
    EXPECT_NE(run.err.find("kwadif: 3000 contacts exported to standard output, 34 with a value "
                           "changed\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 6 + kContacts);
}

}  // namespace
}  // namespace kestrel
