/*
 * Checks the date sort, from the key made of a contact's date and time to the files the sort
 * writes. Contact builds a raw record, and DateSort runs a whole sort in memory as it is
 * constructed, so a test only has to read the result. The default record goes in first as record
 * 1, which numbers the contacts from 2.
 */
#include "sort/date_sort_scheme.hpp"

#include <gtest/gtest.h>

#include "shared/record_layout.hpp"
#include "sort_fakes.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

std::string Contact(std::string_view date, std::string_view timeOn, std::string call = "W1AW") {
    std::string record =
        testing::ContactRecord({.call = std::move(call), .date = std::string(date)});
    PutField(record, contact_record::kTimeOn, timeOn);
    return record;
}

TEST(DateSortScheme, ReadsYearMonthAndDayAsOneNumber) {
    EXPECT_EQ(DateNumber("01-15-88"), 880115);
    EXPECT_EQ(DateNumber("12-31-87"), 871231);
    // The two-digit year leads, so 00 gives 000101, which is 101 and sorts below the dates of
    // 1988. Text that is no date gives 0.
    EXPECT_EQ(DateNumber("01-01-00"), 101);
    EXPECT_EQ(DateNumber("DNA     "), 0);
    EXPECT_EQ(DateNumber("        "), 0);
    EXPECT_EQ(DateTimeKey(Contact("01-15-88", "1405")), "8801151405");
}

// The default record, then the contacts, sorted with the date scheme and no upkeep.
struct DateSort {
    DateSort(std::vector<std::string> contacts, double threshold)
        : file([&] {
              contacts.insert(contacts.begin(), testing::RecordWith(contact_record::kLength));
              return contacts;
          }()),
          scheme(DateSortScheme(threshold)) {
        // Runs in the body, when all the members the sort works on have been built.
        SortRecords({scheme, file, files, progress});
    }
    const std::string& List() const { return files.files.at("QXALPHA.KEY"); }

    testing::FileInMemory file;
    SortScheme scheme;
    testing::FilesInMemory files;
    SortProgress progress;
};

TEST(DateSortScheme, ListsContactsFromTheDateOnInDateAndTimeOrder) {
    // These are records 2 to 7. From 880101 on, 5 (0915) comes before 2 (2200) on the same day,
    // then 4; 3 is a day too early and 7 counts as date 0. Threshold 0 lets both in, 7 first.
    const std::vector<std::string> contacts{
        Contact("01-01-88", "2200"), Contact("12-31-87", "2359"),     Contact("03-02-89", "0800"),
        Contact("01-01-88", "0915"), Contact("05-05-90", "1000", ""),  // deleted: no call, no key
        Contact("DNA     ", "1200"),
    };
    // Every line in the plain form, the one-section list too; record 1 first.
    EXPECT_EQ(DateSort(contacts, 880101).List(), " 1 \r\n 5 \r\n 2 \r\n 4 \r\n 0 \r\n");
    EXPECT_EQ(DateSort(contacts, 0).List(), " 1 \r\n 7 \r\n 3 \r\n 5 \r\n 2 \r\n 4 \r\n 0 \r\n");
}

TEST(DateSortScheme, WritesKeyAndNumberOnOneLineOfASectionFile) {
    std::vector<std::string> contacts(999, Contact("06-01-89", "1405"));
    DateSort sort(contacts, 0);
    EXPECT_TRUE(sort.file.log.empty());
    // The 46 characters are the count line of 8 and two entry lines of 19. The count is 999
    // contacts and the default record, whose key is ten spaces.
    EXPECT_EQ(sort.files.files.at("QXKEY01.key").substr(0, 46),
              " 1000 \r\n\"          \"   1 \r\n\"8906011405\"   2 \r\n");
}

}  // namespace
}  // namespace kestrel
