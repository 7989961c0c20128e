// The order kwadif export writes contacts in: by the date's number as the logbook orders dates,
// then the time on as its bytes, then the place in the contact file.
#include <gtest/gtest.h>

#include <algorithm>

#include "adif/kwadif_status.hpp"
#include "kwadif_fixture.hpp"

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

}  // namespace
}  // namespace kestrel
