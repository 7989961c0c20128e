// Confirmations of QSL services imported into a logbook that holds their QSOs: each one matched
// by the services' rule confirms its contact (received mark and the service's fields in the
// store) instead of being skipped, the rest come in as QSOs of their own, and a second import
// of the same file changes nothing. Ended at any write, contact and store move together.
#include <gtest/gtest.h>

#include <filesystem>

#include "adif/kwadif_status.hpp"
#include "kwadif_fixture.hpp"
#include "platform/journal.hpp"
#include "shared/field_store.hpp"
#include "shared/journaled_files.hpp"
#include "shared/record_layout.hpp"
#include "support/before_or_after.hpp"
#include "support/fault_injection.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
namespace fs = std::filesystem;
using testing::ContactWith;

// A contact of the logbook on 01-05-24.
std::string Qso(std::string_view call, std::string_view time, std::string_view mhz,
                std::string_view mode, std::string_view marks = "NN") {
    // The date is not placed here: it is the one ContactWith gives by default, and the
    // confirmations below have to name it as 20240105. Frequencies are passed already padded to
    // the eight characters of their place. Of the two marks the first is sent, the second
    // received.
    return ContactWith({{cr::kStation, call},
                        {cr::kTimeOn, time},
                        {cr::kFrequency, mhz},
                        {cr::kMode, mode},
                        {cr::kQslMarks, marks}});
}

// The length is taken from the value, so a changed test value cannot disagree with its tag.
std::string Tag(std::string_view name, std::string_view value) {
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value) +
           " ";
}

// A record of a service's download: the QSO's call, date, time, band and mode, then the rest.
std::string Confirming(std::string_view call, std::string_view date, std::string_view time,
                       std::string_view band, std::string_view mode, std::string_view rest) {
    return Tag("CALL", call) + Tag("QSO_DATE", date) + Tag("TIME_ON", time) + Tag("BAND", band) +
           Tag("MODE", mode) + std::string(rest);
}

// One row of the table: the contacts are written as the logbook, the single confirmation is
// imported, and the marks and the store are compared with the last two members.
struct Case {
    const char* what;
    std::vector<std::string> contacts;  // of the logbook
    std::string confirmation;
    // Needs one entry for each contact, as the test reads it by the contact's index.
    std::vector<std::string> marksAfter;  // of those contacts, in their order
    // Compared in order, so they stand as the tags do in the file. Empty means the store has no
    // entry at all: a bare QSL_RCVD is held by the contact's received mark alone.
    std::vector<StoredField> stored;      // the fields the confirmed contact has in the store
};

// These two have to stay above kCases, which copies from them while the globals of this file are
// initialized in their order of definition.
const std::string kPaper = Tag("QSL_RCVD", "Y");
const std::string kLotw = Tag("LOTW_QSL_RCVD", "Y") + Tag("LOTW_QSLRDATE", "20240201");

// The times are chosen around the half hour. 1200 and 122900 are 29 minutes apart and match; 2350
// and 0015 of the next day are 25 apart, so the date may differ from the contact's. 1312 lies 12
// minutes after 1300 but 8 before 1320, so the second contact is confirmed; 1310 lies 10 from
// both, and the first one wins. In the eQSL row the sent mark D stays while the received D becomes
// Y, and the small y counts as received but is stored as given.
const Case kCases[] = {
    {"inside the window, a paper and a LoTW date",
     {Qso("K1ABC", "1200", "  14.074", "FT8")},
     Confirming("K1ABC", "20240105", "122900", "20m", "FT8",
                kPaper + Tag("QSLRDATE", "20240202") + kLotw),
     {"NY"},
     {{"QSLRDATE", "", "20240202"}, {"LOTW_QSL_RCVD", "", "Y"}, {"LOTW_QSLRDATE", "", "20240201"}}},
    {"across midnight, a worked-before mark, eQSL",
     {Qso("K2DEF", "2350", "   7.025", "CW ", "DD")},
     Confirming("K2DEF", "20240106", "0015", "40M", "CW",
                Tag("EQSL_QSL_RCVD", "y") + Tag("EQSL_QSLRDATE", "20240107")),
     {"DY"},
     {{"EQSL_QSL_RCVD", "", "y"}, {"EQSL_QSLRDATE", "", "20240107"}}},
    {"another mode of the data group",
     {Qso("K6PQR", "0800", "  14.080", "RTT")},
     Confirming("K6PQR", "20240105", "0800", "20m", "MFSK", Tag("SUBMODE", "FT4") + kLotw),
     {"NY"},
     {{"LOTW_QSL_RCVD", "", "Y"}, {"LOTW_QSLRDATE", "", "20240201"}}},
    {"a sideband of phone",
     {Qso("K7STU", "0700", "   3.800", "LSB")},
     Confirming("K7STU", "20240105", "0710", "80m", "SSB", kPaper),
     {"NY"},
     {}},
    {"two within the window: the nearest",
     {Qso("W9AAA", "1300", "  21.074", "FT8"), Qso("W9AAA", "1320", "  21.076", "FT8")},
     Confirming("W9AAA", "20240105", "1312", "15m", "FT8", kPaper),
     {"NN", "NY"},
     {}},
    {"two as near: the one written first",
     {Qso("W8BBB", "1300", "  21.074", "FT8"), Qso("W8BBB", "1320", "  21.076", "FT8")},
     Confirming("W8BBB", "20240105", "1310", "15m", "FT8", kPaper),
     {"NY", "NN"},
     {}},
};

class Confirmations : public testing::KwadifTest {
protected:
    // A missing store file reads as an empty map, the same as a store without entries. The damage
    // text is dereferenced only when the check fails, which is when there is one.
    std::map<std::uint64_t, StoreEntry> Store() const {
        if (!fs::exists(files.Path(kFieldStoreName))) return {};
        const StoreContents contents = DecodeFieldStore(files.Read(kFieldStoreName));
        EXPECT_FALSE(contents.damage) << *contents.damage;
        return contents.entries;
    }
    // The store comes last, so back() is the store in the tests below. The word none stands for a
    // missing file, so creating or deleting the store shows up as a difference too.
    std::vector<std::string> SnapshotWithStore() const {
        std::vector<std::string> all = Snapshot();
        const fs::path store = files.Path(kFieldStoreName);
        all.push_back(fs::exists(store) ? files.Read(kFieldStoreName) : "none");
        return all;
    }
};

TEST_F(Confirmations, EachConfirmsTheContactTheServicesRuleMatches) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder; without this a store left by the case before would be taken
        // for the result of this one.
        fs::remove(files.Path(kFieldStoreName));
        WriteLogbook(c.contacts);
        const std::string file = WriteFile("lotw.adi", testing::AdiText({c.confirmation}));
        const testing::KwadifRun run = Run({"import", file});
        EXPECT_EQ(run.status, kwadif_status::kDone) << run.err;
        // Each case has to count as applied, so one that was skipped or taken as already known
        // fails here before its marks are looked at.
        EXPECT_NE(run.err.find(": 1 confirmation: 1 applied, 0 already known, 0 matching no "
                               "contact\n"),
                  std::string::npos)
            << run.err;
        const std::vector<std::string> contacts = Contacts();
        ASSERT_EQ(contacts.size(), c.contacts.size()) << "nothing is added";
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            std::string expected = c.contacts[i];
            // Starts from the contact as it was written and changes the marks only, so the
            // comparison below covers every other byte of the record as well.
            PutField(expected, cr::kQslMarks, c.marksAfter[i]);
            EXPECT_EQ(contacts[i], expected) << "only the received mark changes, contact " << i;
        }
        const auto store = Store();
        if (c.stored.empty()) {
            EXPECT_TRUE(store.empty());
            // Nothing is left to compare, and begin() of an empty map must not be dereferenced
            // below.
            continue;
        }
        ASSERT_EQ(store.size(), 1u);
        EXPECT_EQ(store.begin()->second.fields, c.stored);
        // The store's key is a record number, and the first contact has number 2, so taking 2 off
        // gives the index in contacts. The fingerprint is compared with that of the contact as it
        // stands after the import, received mark included.
        EXPECT_EQ(store.begin()->second.fingerprint,
                  ContactFingerprint(contacts[store.begin()->first - 2]));
    }
}

TEST_F(Confirmations, ThoseMatchingNoContactComeInAsQsosAndASecondImportChangesNothing) {
    // Each contact but K1ABC and K8VWX is missed by its confirmation in one respect only: time,
    // band or mode group. K8VWX has its received mark already, so its confirmation brings nothing
    // new.
    const std::vector<std::string> logbook = {
        Qso("K1ABC", "1200", "  14.074", "FT8"),       Qso("K3GHI", "1000", "  14.200", "SSB"),
        Qso("K4JKL", "1100", "  14.250", "SSB"),       Qso("K5MNO", "0900", "  14.070", "PSK"),
        Qso("K8VWX", "0600", "  14.074", "FT8", "YY"),
    };
    WriteLogbook(logbook);
    const std::string file = WriteFile(
        "lotw.adi",
        testing::AdiText({
            Confirming("K1ABC", "20240105", "1205", "20m", "FT8", kLotw),
            Confirming("K3GHI", "20240105", "1031", "20m", "SSB", kPaper),  // 31 minutes on
            Confirming("K4JKL", "20240105", "1100", "40m", "SSB", kLotw),   // another band
            Confirming("K5MNO", "20240105", "0905", "20m", "SSB", kPaper),  // another mode group
            Confirming("K8VWX", "20240105", "0600", "20m", "FT8", kPaper),  // known already
            Confirming("K1ABC", "20240105", "1205", "20m", "FT8", kLotw),   // the same again
        }));
    const testing::KwadifRun first = Run({"import", file});
    EXPECT_EQ(first.status, kwadif_status::kDone) << first.err;
    // The two summaries count the same six records. The 3 duplicates are the 1 applied and the 2
    // already known, and the 3 new ones are those matching no contact.
    EXPECT_NE(first.err.find("lotw.adi: 6 QSOs read: 3 new, 3 duplicates skipped"),
              std::string::npos)
        << first.err;
    EXPECT_NE(first.err.find("lotw.adi: 6 confirmations: 1 applied, 2 already known, 3 matching "
                             "no contact\n"),
              std::string::npos)
        << first.err;
    // The number is where the record stands in the file: K3GHI, the second record, is at 4, and
    // those after it follow one by one.
    for (const char* line :
         {":4: the confirmation of K3GHI matches", ":5: the confirmation of K4JKL matches",
          ":6: the confirmation of K5MNO matches"})
        EXPECT_NE(first.err.find(line), std::string::npos) << line << '\n' << first.err;
    EXPECT_NE(first.err.find("3 QSOs imported into the logbook in " + folder.Path().string() +
                             ", and 1 contact confirmed.\n"),
              std::string::npos)
        << first.err;
    const std::vector<std::string> contacts = Contacts();
    ASSERT_EQ(contacts.size(), logbook.size() + 3);
    // The confirmed contact and the three new ones are received, the others as they were.
    const std::string received = "YNNNYYYY";
    // Read by index: 0 is K1ABC, confirmed now; 1 to 3 keep their N; 4 is K8VWX, which had its Y
    // before; 5 to 7 are the QSOs added at the end.
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        EXPECT_EQ(FieldText(contacts[i], cr::kQslReceived), received.substr(i, 1)) << i;
        if (i < logbook.size()) {
            // Everything before the received mark has to be as it was in the logbook.
            EXPECT_EQ(contacts[i].substr(0, cr::kQslReceived.Offset()),
                      logbook[i].substr(0, cr::kQslReceived.Offset()));
        }
    }
    // Record 2 is K1ABC. The repeated confirmation must not add its fields a second time, and at()
    // throws if the entry is missing.
    EXPECT_EQ(Store().at(2).fields, (std::vector<StoredField>{{"LOTW_QSL_RCVD", "", "Y"},
                                                              {"LOTW_QSLRDATE", "", "20240201"}}));

    const std::vector<std::string> after = SnapshotWithStore();
    const testing::KwadifRun second = Run({"import", file});
    EXPECT_EQ(second.status, kwadif_status::kDone) << second.err;
    // The three that matched nothing before now find the QSOs they came in as, with the received
    // mark set, so all six are already known.
    EXPECT_NE(second.err.find("lotw.adi: 6 confirmations: 0 applied, 6 already known, 0 "
                              "matching no contact\n"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(SnapshotWithStore(), after);
}

// A log merged in whole holds received marks by the thousand: the first of those matching no
// contact are listed and the count tells the rest; into a logbook without contacts nothing is a
// confirmation, the log comes in as it is.
TEST_F(Confirmations, AWholeLogIsNotListedMarkByMark) {
    std::vector<std::string> records;
    // Makes K0ZZ to K11ZZ, two more than the ten that are listed.
    for (int i = 0; i < 12; ++i)
        records.push_back(
            Confirming("K" + std::to_string(i) + "ZZ", "20240105", "1200", "20m", "SSB", kPaper));
    const std::string file = WriteFile("old.adi", testing::AdiText(records));

    // One unrelated contact is enough for the marks to be looked up as confirmations; none of the
    // twelve matches it.
    WriteLogbook({Qso("K1ABC", "1200", "  14.074", "FT8")});
    const testing::KwadifRun merged = Run({"import", file});
    EXPECT_EQ(merged.status, kwadif_status::kDone) << merged.err;
    EXPECT_NE(merged.err.find("old.adi: 12 confirmations: 0 applied, 0 already known, 12 matching "
                              "no contact (the first 10 listed)\n"),
              std::string::npos)
        << merged.err;
    // K9ZZ is the tenth record and the last one listed, K10ZZ the eleventh and the first left out.
    // Together the two checks fix the limit from both sides.
    EXPECT_NE(merged.err.find(":12: the confirmation of K9ZZ"), std::string::npos) << merged.err;
    EXPECT_EQ(merged.err.find("of K10ZZ"), std::string::npos) << merged.err;

    // The same file again, now with no contact it could confirm.
    WriteLogbook({});
    const testing::KwadifRun fresh = Run({"import", file});
    EXPECT_EQ(fresh.status, kwadif_status::kDone) << fresh.err;
    EXPECT_EQ(fresh.err.find("confirmation"), std::string::npos) << fresh.err;
    const std::vector<std::string> contacts = Contacts();
    ASSERT_EQ(contacts.size(), 12u);
    // The mark is not lost when nothing is reported: QSL_RCVD goes into the contact itself.
    for (const std::string& contact : contacts)
        EXPECT_EQ(FieldText(contact, cr::kQslReceived), "Y");
}

TEST_F(Confirmations, ADryRunTellsWhatItWouldConfirmAndWritesNothing) {
    WriteLogbook({Qso("K1ABC", "1200", "  14.074", "FT8")});
    const std::vector<std::string> before = SnapshotWithStore();
    const std::string file =
        WriteFile("lotw.adi",
                  testing::AdiText({Confirming("K1ABC", "20240105", "1205", "20m", "FT8", kLotw)}));
    const testing::KwadifRun run = Run({"import", file, "--dry-run"});
    EXPECT_EQ(run.status, kwadif_status::kDone) << run.err;
    // The record duplicates the contact it confirms, so it counts as a contact to confirm and not
    // as a new QSO.
    EXPECT_NE(run.err.find("dry run: no new QSOs; 1 contact would be confirmed"), std::string::npos)
        << run.err;
    // The store belongs to the comparison, so a dry run that merely created its file would fail as
    // well.
    EXPECT_EQ(SnapshotWithStore(), before);
}

// A logbook whose confirmed contact has its fields in the store already takes a newer
// confirmation of it with another of a contact without any; ended at any write or sync, and by
// a power cut at any moment, it holds both or neither, contact and store together.
TEST_F(Confirmations, AnApplyEndedAtAnyWriteLeavesContactsAndStoreTogether) {
    // The largest 64-bit number, a point no run reaches: with it the operation goes through to its
    // end, and the false result shows that no fault ended it.
    constexpr std::uint64_t kNever = ~std::uint64_t{0};
    WriteLogbook(
        {Qso("K1ABC", "1200", "  14.074", "FT8"), Qso("K2DEF", "1300", "  14.074", "FT8")});
    // The first import starts without a journal, just as prepare arranges it for the runs further
    // down.
    fs::remove(files.Path(kJournalName));
    const std::string older =
        WriteFile("older.adi",
                  testing::AdiText({Confirming("K1ABC", "20240105", "1205", "20m", "FT8", kLotw)}));
    ASSERT_FALSE(testing::RunUntilFault(kNever, [&] { Run({"import", older}); }));
    const std::vector<std::string> before = SnapshotWithStore();
    // prepare writes this text back as the store's contents, so it has to be a real store and not
    // the word for a missing one.
    ASSERT_NE(before.back(), "none");
    // K1ABC is marked received already, so only its stored date changes; K2DEF needs both a new
    // mark and a new store entry. One import thus rewrites an old entry, adds another and changes
    // the contacts.
    const std::string newer = WriteFile(
        "newer.adi",
        testing::AdiText({Confirming("K1ABC", "20240105", "1205", "20m", "FT8",
                                     Tag("LOTW_QSL_RCVD", "Y") + Tag("LOTW_QSLRDATE", "20240301")),
                          Confirming("K2DEF", "20240105", "1300", "20m", "FT8", kLotw)}));
    const auto prepare = [&] {
        // In the order of SnapshotWithStore, since before[i] is written to names[i]: a file added
        // to the snapshot has to be added here at the same place.
        const std::vector<std::string> names = {"HCONTACT.DAT", "HCONTACT.KEY", "QXDELF01.DAT",
                                                std::string(kFieldStoreName)};
        for (std::size_t i = 0; i < names.size(); ++i)
            files.Write(names[i], before[i]);
        // A journal left by an ended run holds older contents of these files; recovering it over
        // the restored ones would spoil the starting state.
        fs::remove(files.Path(kJournalName));
    };
    const auto operation = [&] { Run({"import", newer}); };
    prepare();
    ASSERT_FALSE(testing::RunUntilFault(kNever, operation));
    const std::vector<std::string> after = SnapshotWithStore();
    // Index 0 is the contact file and 3 the store. If either stayed the same, the check below
    // could not tell whether the two move together.
    ASSERT_NE(after[0], before[0]);
    ASSERT_NE(after[3], before[3]);
    // The newer date has replaced 20240201 in the entry the contact had.
    EXPECT_EQ(Store().at(2).fields[1].value, "20240301");

    // An ended run may leave files partly written along with its journal, so the state is read
    // only after Recover. What comes out must equal before or after as a whole; a new mark beside
    // an old store, or the reverse, is neither.
    testing::ExpectBeforeOrAfterAtEveryEnd(
        folder.Path(), prepare, operation,
        [&] {
            RollbackJournal(folder.Path(), JournaledFiles()).Recover();
            return SnapshotWithStore();
        },
        before, after);
}

}  // namespace
}  // namespace kestrel
