/*
 * Checks how a TransferSummary deals with the notes on single records. A finding goes to the
 * callback as a line as soon as its record is added, while lesser remarks are only added up and
 * written at the end by WriteDetails. Both carry the prefix their caller gives.
 */
#include "adif/transfer_notes.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace kestrel {
namespace {

TEST(TransferSummary, TellsEveryRecordWithAFindingAsItComesAndCountsTheRest) {
    std::vector<std::string> lines;
    TransferSummary summary("in.adi:",
                            [&lines](const std::string& line) { lines.push_back(line); });
    // Fields left out and characters taken are no findings: this record gives no line and does not
    // count as changed, but shows in the details.
    RecordNotes clean{.place = 3, .leftOut = {"GRIDSQUARE", "QSO_DATE_OFF"}};
    clean.characters.taken = 2;
    summary.Add(clean);
    EXPECT_TRUE(lines.empty());
    RecordNotes changed{.place = 5, .leftOut = {"GRIDSQUARE"}, .frequencyFromBand = true};
    changed.Change("NAME", "cut to 30 characters; \"x\" left out");
    changed.characters.replaced = 1;
    summary.Add(changed);
    EXPECT_EQ(lines.size(), 1u) << "told at once";
    // The field left out of a refused record is not counted, so DXCC is missing from the details
    // below, while GRIDSQUARE has 2 from records 3 and 5.
    summary.Add({.place = 9, .refusal = "no CALL", .leftOut = {"DXCC"}});
    summary.AddBroken(12, "the file ends before the record's <EOR>");
    summary.AddSkipped();
    EXPECT_EQ(summary.Records(), 5);
    EXPECT_EQ(summary.Changed(), 1);
    EXPECT_EQ(summary.Refused(), 1);
    EXPECT_EQ(summary.Broken(), 1);
    EXPECT_EQ(summary.Skipped(), 1);
    // Of the 5 records one is refused, one broken and one skipped, which leaves the unchanged and
    // the changed one.
    EXPECT_EQ(summary.Taken(), 2);
    EXPECT_FALSE(summary.Clean());
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "in.adi:5: NAME: cut to 30 characters; \"x\" left out",
                  "in.adi:9: refused: no CALL",
                  "in.adi:12: broken record skipped: the file ends before the record's <EOR>",
              }));
    std::ostringstream out;
    summary.WriteDetails(out, "in.adi: ");
    EXPECT_EQ(out.str(),
              "in.adi: frequency taken from BAND where there was no FREQ: 1\n"
              "in.adi: kept in the extension store, the contact record has no place for them: "
              "GRIDSQUARE (2), QSO_DATE_OFF (1)\n"
              "in.adi: characters outside ASCII: 2 taken as PC characters, 1 replaced by their "
              "nearest ASCII letters\n");
}

TEST(TransferSummary, HasNoDetailsWhenAllWentWell) {
    // No callback is given, as a record without a finding has no line to send.
    TransferSummary summary("entry ", {});
    summary.Add({.place = 1});
    EXPECT_TRUE(summary.Clean());
    std::ostringstream out;
    summary.WriteDetails(out, "");
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace kestrel
