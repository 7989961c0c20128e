/*
 * Checks the sort of contacts by date and time on, from the key of one record to the files
 * written. DateSort runs a whole sort in memory as it is built, and the tests then read the list
 * or a section file from it. The contact dates have years of two digits, so the tests pass today's
 * date, which settles the century.
 */
#include "engine/date_sort_scheme.hpp"

#include <gtest/gtest.h>

#include "shared/contact_date.hpp"
#include "shared/record_layout.hpp"
#include "support/logbook_fixture.hpp"
#include "support/sort_fakes.hpp"

namespace kestrel {
namespace {

// Seen from 1989 the year 00 is 1900, seen from 2025 it is 2000; 88 is 1988 from both.
constexpr CivilDate kIn1989{1989, 6, 1};
constexpr CivilDate kIn2025{2025, 3, 1};

std::string Contact(std::string_view date, std::string_view timeOn, std::string call = "W1AW") {
    std::string record =
        testing::ContactRecord({.call = std::move(call), .date = std::string(date)});
    PutField(record, contact_record::kTimeOn, timeOn);
    return record;
}

TEST(DateSortScheme, KeysCenturyYearMonthDayAndTimeOn) {
    struct Case {
        std::string date;
        CivilDate today;
        std::string key;
    };
    // The key puts the year first, so that the order of text is the order of time. Text that is no
    // date is cut at the same places: "DNA     " has DN where the month stands and blanks for day
    // and year, which gives four blanks, DN, two blanks and the time.
    const Case cases[] = {
        {"01-15-88", kIn1989, "198801151405"}, {"01-15-88", kIn2025, "198801151405"},
        {"01-15-00", kIn1989, "190001151405"}, {"01-15-00", kIn2025, "200001151405"},
        {"12-31-25", kIn2025, "202512311405"}, {"DNA     ", kIn1989, "    DN  1405"},
        {"        ", kIn1989, "        1405"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeKey(Contact(c.date, "1405"), c.today), c.key) << c.date;
}

// The default record, then the contacts, sorted with the date scheme and no upkeep.
struct DateSort {
    DateSort(std::vector<std::string> contacts, std::string_view threshold,
             CivilDate today = kIn1989)
        : file([&] {
              // The default record becomes number 1, so contacts[i] is record i + 2 in the lists
              // expected below.
              contacts.insert(contacts.begin(), testing::RecordWith(contact_record::kLength));
              return contacts;
          }()),
          scheme(DateSortScheme(ContactDateValue(threshold, today), today)) {
        SortRecords({scheme, file, files, progress});
    }
    // The reference lasts only as long as the DateSort, for a temporary one to the end of the
    // whole expression.
    const std::string& List() const { return files.files.at("QXALPHA.KEY"); }

    testing::FileInMemory file;
    SortScheme scheme;
    testing::FilesInMemory files;
    SortProgress progress;
};

TEST(DateSortScheme, ListsContactsFromTheDateOnInDateAndTimeOrder) {
    const std::vector<std::string> contacts{
        Contact("01-01-88", "2200"), Contact("12-31-87", "2359"),     Contact("03-02-89", "0800"),
        Contact("01-01-88", "0915"), Contact("05-05-90", "1000", ""),  // deleted: no call, no key
        Contact("DNA     ", "1200"), Contact("        ", "0000"),
    };
    // Every line in the plain form, the one-section list too; record 1 first.
    EXPECT_EQ(DateSort(contacts, "01-01-88").List(), " 1 \r\n 5 \r\n 2 \r\n 4 \r\n 0 \r\n");
    // "ALL", and a date word taken at the question, give threshold 0: every contact with a key.
    const std::string all = " 1 \r\n 8 \r\n 7 \r\n 3 \r\n 5 \r\n 2 \r\n 4 \r\n 0 \r\n";
    // Blanks sort before letters and digits: record 8, blank but for its time, comes first, then 7
    // with DN, then the dated ones. Record 6 has no key and is in neither list.
    EXPECT_EQ(DateSort(contacts, "").List(), all);
    EXPECT_EQ(DateSort(contacts, "DNA     ").List(), all);
}

TEST(DateSortScheme, KeepsTheOrderOfALogbookOverTheTurnOfTheCentury) {
    const std::vector<std::string> contacts{
        Contact("03-02-01", "0800"), Contact("12-31-99", "2359"), Contact("01-05-25", "1200"),
        Contact("06-15-98", "1000"), Contact("01-01-00", "0000"),
    };
    // 98 and 99 are taken as 1998 and 1999, but 00, 01 and 25 as 2000, 2001 and 2025; by the two
    // digits alone, record 6 would come before 5.
    EXPECT_EQ(DateSort(contacts, "", kIn2025).List(),
              " 1 \r\n 5 \r\n 3 \r\n 6 \r\n 2 \r\n 4 \r\n 0 \r\n");
    EXPECT_EQ(DateSort(contacts, "01-01-99", kIn2025).List(),
              " 1 \r\n 3 \r\n 6 \r\n 2 \r\n 4 \r\n 0 \r\n");
}

TEST(DateSortScheme, WritesKeyAndNumberInPrintZonesOfASectionFile) {
    // With the default record these make 1000 entries, the number on the first line of the section
    // file. Record 1 leads with a key of 12 blanks.
    std::vector<std::string> contacts(999, Contact("06-01-89", "1405"));
    DateSort sort(contacts, "");
    EXPECT_TRUE(sort.file.log.empty());
    // The quoted key fills one zone of 14: the number starts the third, in column 29.
    const std::string zone(14, ' ');
    const std::string start =
        " 1000 \r\n\"            \"" + zone + " 1 \r\n\"198906011405\"" + zone + " 2 \r\n";
    EXPECT_EQ(sort.files.files.at("QXKEY01.key").substr(0, start.size()), start);
}

}  // namespace
}  // namespace kestrel
