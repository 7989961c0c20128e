#include "adif/transfer_notes.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kestrel {
namespace {

TEST(TransferSummary, ListsEveryRecordWithAFindingAndCountsTheRest) {
    TransferSummary summary("in.adi:");
    RecordNotes clean{.place = 3, .leftOut = {"GRIDSQUARE", "QSO_DATE_OFF"}};
    clean.characters.taken = 2;
    summary.Add(clean);
    RecordNotes changed{.place = 5, .leftOut = {"GRIDSQUARE"}, .frequencyFromBand = true};
    changed.Change("NAME", "cut to 30 characters; \"x\" left out");
    changed.characters.replaced = 1;
    summary.Add(changed);
    summary.Add({.place = 9, .refusal = "no CALL", .leftOut = {"DXCC"}});
    summary.AddBroken(12, "the file ends before the record's <EOR>");
    EXPECT_EQ(summary.Records(), 4);
    EXPECT_EQ(summary.Changed(), 1);
    EXPECT_EQ(summary.Refused(), 1);
    EXPECT_EQ(summary.Broken(), 1);
    EXPECT_FALSE(summary.Clean());
    std::ostringstream out;
    summary.Write(out);
    EXPECT_EQ(out.str(),
              "in.adi:5: NAME: cut to 30 characters; \"x\" left out\n"
              "in.adi:9: refused: no CALL\n"
              "in.adi:12: broken record skipped: the file ends before the record's <EOR>\n"
              "4 records: 1 refused, 1 broken, 1 with a value cut or changed\n"
              "Frequency taken from BAND where there was no FREQ: 1\n"
              "Left out, the logbook has no place for them: GRIDSQUARE (2), QSO_DATE_OFF (1)\n"
              "Characters outside ASCII: 2 taken as PC characters, 1 replaced by their nearest "
              "ASCII letters\n");
}

TEST(TransferSummary, IsShortWhenAllWentWell) {
    TransferSummary summary("entry ");
    summary.Add({.place = 1});
    EXPECT_TRUE(summary.Clean());
    std::ostringstream out;
    summary.Write(out);
    EXPECT_EQ(out.str(), "1 record: 0 refused, 0 broken, 0 with a value cut or changed\n");
}

}  // namespace
}  // namespace kestrel
