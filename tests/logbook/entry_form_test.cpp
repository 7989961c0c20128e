/*
 * Types scripted keys into single fields of the contact form and checks what lands in the working
 * record, what the screen shows beside the field and how often the bell rings. Open must come
 * first: it writes the logbook, loads the layout and fills ctx.st.recordWork from record 1. Edit
 * then plants a value in that record, sets the mode and runs the field's editor, so other fields
 * keep what an earlier Edit left until the record is loaded again. Times, blank calls and the dupe
 * check depend on the mode letter.
 */
#include "logbook/entry_form.hpp"

#include "shared/call_key.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/data_files.hpp"
#include "shared/form.hpp"
#include "shared/key_index.hpp"
#include "shared/screen.hpp"
#include "shared/screen_layout.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

using testing::Contact;
namespace record = contact_record;

// The contact form as kwdesk has it: the contact layout, its rules and an open logbook.
class EntryForm : public testing::RoutineTest {
protected:
    void Open(const std::vector<Contact>& contacts) {
        files.WriteContacts(contacts);
        std::string logbook = files.Read("HCONTACT.DAT");
        // The file begins with record 1, so this position lands in the default record. The name
        // tells its values from those of a contact.
        PutField(logbook, contact_record::kName, "DEFAULT NAME");
        files.Write("HCONTACT.DAT", logbook);
        files.WriteBalancedIndex();
        ctx.st.fileSelector = kContactFile;
        ctx.st.keyFileSelector = kContactFile;
        LoadLayout(ctx);
        OpenDataFile(ctx);
        OpenKeyFile(ctx);
        ctx.st.recordCount[kContactFile] = 1.0 + static_cast<double>(contacts.size());
        ctx.st.currentRecord[kContactFile] = 1;
        ReadRecord(ctx, kContactFile, 1);
        ctx.st.recordWork = RecordBuffer(ctx, kContactFile);
        ctx.form.first = 1;
        ctx.form.last = ctx.st.fieldCount;
        UseContactForm(ctx, logbook_);
    }

    // Edits field i of a record holding `stored` there, with the keys typed.
    void Edit(int field, const std::string& mode, const std::string& stored,
              const std::string& keys) {
        const FieldEntry& entry = ctx.layout[static_cast<std::size_t>(field)];
        PutField(ctx.st.recordWork, entry.position, entry.length, stored);
        ctx.st.modeLetter = mode;
        harness.keys.Press(keys);
        EditOneField(ctx, field);
    }

    // Both forms return the field at full width, trailing blanks included, so expected values are
    // padded too. The span form serves parts named by record position, such as the call key.
    std::string Stored(int field) const {
        const FieldEntry& entry = ctx.layout[static_cast<std::size_t>(field)];
        return FieldText(ctx.st.recordWork, entry.position, entry.length);
    }
    std::string Stored(FieldSpan span) const { return FieldText(ctx.st.recordWork, span); }

    // What the screen shows right behind the value of field i.
    std::string Behind(int field, int length) const {
        const FieldEntry& entry = ctx.layout[static_cast<std::size_t>(field)];
        return harness.Text(entry.row, FieldValueColumn(entry) + entry.length, length);
    }

    Logbook logbook_;
};

TEST_F(EntryForm, FieldRulesTakeFillOrRejectTheTypedValue) {
    using namespace contact_field;
    // A refused value rings once and is edited again, so those scripts end in Esc, which leaves
    // the stored value: 2500 over 1200 gives one bell and 1200. Other bad times are replaced
    // silently: 9999 and -5 become the clock's 1430, while 1275 keeps its hour and has its minutes
    // cut to 59. Enter on a blank time gives the clock time in mode A but 0000 in mode E.
    struct Case {
        int field;
        const char* mode;
        const char* stored;
        const char* keys;
        const char* taken;
        int bells;
        const char* behind;  // what follows the value; empty: not looked at
    } cases[] = {
        {kTimeOn, "A", "    ", "{Enter}", "1430", 0, ""},  // the clock stands at 14:30
        {kTimeOff, "A", "    ", "{Enter}", "1430", 0, ""},
        {kTimeOn, "A", "    ", "0000", "0000", 0, ""},  // midnight typed stays midnight
        {kTimeOn, "A", "    ", "{Down}", "    ", 0, ""},
        {kTimeOn, "A", "    ", "{Up}", "    ", 0, ""},
        {kTimeOn, "E", "    ", "{Enter}", "0000", 0, ""},
        {kTimeOn, "E", "1200", "9999", "1430", 0, ""},
        {kTimeOn, "E", "1200", "{CtrlEnd}-5{Enter}", "1430", 0, ""},
        {kTimeOn, "E", "1200", "2400", "2400", 0, ""},
        {kTimeOn, "E", "1200", "2500{Esc}", "1200", 1, ""},
        {kTimeOff, "E", "1200", "1275", "1259", 0, ""},
        {kTimeOff, "E", "1200", "1260", "1259", 0, ""},  // minute 60 is not a minute
        {kTimeOn, "E", "1200", "1259", "1259", 0, ""},
        {kReportSent, "E", "   ", "599", "599", 0, ""},
        {kReportReceived, "E", "599", "600{Esc}", "599", 1, ""},
        {kState, "E", "OH", "  ", "  ", 0, "   FOREIGN             "},
        {kState, "E", "OH", "??{Esc}", "OH", 1, "   Ohio                "},
        {kState, "E", "  ", "tx", "TX", 0, "   Texas               "},
        {kQslSent, "E", "N", "y", "Y", 0, "  Yes  "},
        {kQslReceived, "E", "N", "D", "D", 0, "  Dupe "},
        {kQslReceived, "E", "Y", "X{Esc}", "Y", 1, "  Yes  "},
        {kCall, "E", "W8XYZ", "{CtrlEnd}{Enter}{Esc}", "W8XYZ         ", 1, ""},
        {kCall, "S", "W8XYZ", "{CtrlEnd}{Enter}", "              ", 0, ""},
    };
    Open({});
    for (const Case& c : cases) {
        // The count runs on over the cases, so a case is judged by the difference.
        int bells = harness.suite->Screen().BellCount();
        Edit(c.field, c.mode, c.stored, c.keys);
        std::string what = std::to_string(c.field) + " " + c.mode + " " + c.keys;
        EXPECT_EQ(Stored(c.field), c.taken) << what;
        EXPECT_EQ(harness.suite->Screen().BellCount() - bells, c.bells) << what;
        std::string behind = c.behind;
        if (!behind.empty()) {
            EXPECT_EQ(Behind(c.field, static_cast<int>(behind.size())), behind) << what;
        }
        // Keys left over would be typed into the next case.
        EXPECT_TRUE(harness.keys.Empty()) << what;
    }
}

TEST_F(EntryForm, ARejectedStateShowsOopsBeforeItIsEditedAgain) {
    Open({});
    Edit(contact_field::kState, "E", "OH", "??{Esc}");
    // The script has three keys, so index 2 is the wait for Esc, after the second question mark
    // was refused. The final screen would not do, since Esc brings back the name of the stored
    // state.
    const std::string& atRetry = harness.keys.ScreensAtWaits().at(2);
    const FieldEntry& state = ctx.layout[contact_field::kState];
    // The screen is one string: a row adds 81 characters, and the column, counted from 1, loses
    // one to become an offset.
    EXPECT_EQ(atRetry.substr((state.row - 1) * 81 + FieldValueColumn(state) + state.length - 1, 9),
              "   OOPS !");
}

// The last contact is the latest by date, not by record number or by text: 03-01-88 beats 11-15-87
// though it sorts lower as text. With no earlier contact the name stays that of the default record
// and the marks are NN instead of DD.
TEST_F(EntryForm, TheCallSignBuildsItsKeyAndTheDupeCheckTakesOverTheLastContact) {
    struct Case {
        // Sets the clock. In the 2024 case the year 24 must rank above 98, which comparing the two
        // digits alone would reverse.
        int year;
        std::vector<Contact> contacts;
        const char* call;
        const char* lastDate;  // empty: no earlier contact
        const char* name;
        const char* marks;
    } cases[] = {
        {1989,
         {{.call = "W8XYZ", .date = "03-01-88", .name = "JOHN NEW"},
          {.call = "W8XYZ", .date = "11-15-87", .name = "JOHN OLD"},
          {.call = "K2ABC", .date = "04-04-88", .name = "OTHER"}},
         "W8XYZ",
         "03-01-88",
         "JOHN NEW",
         "DD"},
        {1989,
         {{.call = "W8XYZ", .date = "03-01-88", .name = "JOHN"}},
         "K9NEW",
         "",
         "DEFAULT NAME",
         "NN"},
        // Equal dates: the contact later in key order.
        {1989,
         {{.call = "W8XYZ", .date = "03-01-88", .name = "FIRST"},
          {.call = "W8XYZ", .date = "03-01-88", .name = "SECOND"}},
         "W8XYZ",
         "03-01-88",
         "SECOND",
         "DD"},
        // Across the turn of the century the newer contact is still the last.
        {2024,
         {{.call = "W8XYZ", .date = "03-01-24", .name = "NOW"},
          {.call = "W8XYZ", .date = "05-01-98", .name = "THEN"}},
         "W8XYZ",
         "03-01-24",
         "NOW",
         "DD"},
    };
    for (const Case& c : cases) {
        harness.clock.Set({c.year, 6, 1}, {14, 30});
        Open(c.contacts);
        // The check prints on rows 6 and 18. Filling them first shows that a call with no earlier
        // contact blanks them rather than leaving them alone.
        PrintAt(ctx, 6, 2, "stale line");
        PrintAt(ctx, 18, 2, "stale line");
        Edit(contact_field::kCall, "A", "", std::string(c.call) + "{Enter}");
        std::string date = c.lastDate;
        EXPECT_EQ(harness.Text(6, 2, 24),
                  date.empty() ? std::string(24, ' ') : "Last QSO Date : " + date)
            << c.call;
        EXPECT_EQ(harness.Text(18, 2, 16),
                  date.empty() ? std::string(16, ' ') : "Last QSO Note : ");
        EXPECT_EQ(Stored(record::kName), FieldText(c.name, 1, record::kName.length)) << c.call;
        EXPECT_EQ(Stored(record::kQslMarks), c.marks) << c.call;
        EXPECT_EQ(Stored(record::kCallKey), CallKey(c.call, false)) << c.call;
        EXPECT_EQ(harness.Text(4, 19, 5), std::string(c.call).substr(0, 5))
            << "the call stays shown";
        EXPECT_EQ(ctx.st.currentRecord[kContactFile], 1) << "the current record is kept";
    }
}

// The dupe check shows the fields it took over; what their additions make of the values (here
// a state no table has, the last field shown) judges only that field, never the call.
TEST_F(EntryForm, AFieldTheDupeCheckShowsDoesNotJudgeTheCall) {
    Open({{.call = "W8XYZ", .date = "03-01-88", .name = "JOHN", .state = "ZZ"}});
    // With redisplay at 0 the check leaves these two fields out, so the state is shown last. This
    // must follow Open, which loads the layout.
    for (int field : {contact_field::kQslSent, contact_field::kQslReceived})
        ctx.layout[static_cast<std::size_t>(field)].redisplay = 0;
    Edit(contact_field::kCall, "A", "", "W8XYZ{Enter}");
    // No bell here and no keys left below mean the call was taken at the first Enter, although the
    // state is marked OOPS.
    EXPECT_EQ(harness.suite->Screen().BellCount(), 0);
    EXPECT_EQ(Stored(record::kStation), FieldText("W8XYZ", 1, record::kStation.length));
    EXPECT_EQ(Stored(record::kState), "ZZ");
    EXPECT_EQ(Behind(contact_field::kState, 9), "   OOPS !");
    EXPECT_TRUE(harness.keys.Empty());
}

TEST_F(EntryForm, OutsideAnAddTheCallSignBuildsItsKeyAndTakesNothingOver) {
    Open({{.call = "W8XYZ", .date = "03-01-88", .name = "JOHN"}});
    // Open leaves record 1 in the working record. Loading record 2 makes the contact itself the
    // one edited, so JOHN below is its own name, not one taken over.
    ctx.st.currentRecord[kContactFile] = 2;
    ReadRecord(ctx, kContactFile, 2);
    ctx.st.recordWork = RecordBuffer(ctx, kContactFile);
    Edit(contact_field::kCall, "E", "W8XYZ", "{CtrlEnd}G3ABC{Enter}");
    // The key puts district and suffix before the prefix: G3ABC gives 3ABC and then G, with F in
    // front where 8XYZ below has a blank.
    EXPECT_EQ(Stored(record::kCallKey), "F 3ABC G");
    EXPECT_EQ(Stored(record::kName), FieldText("JOHN", 1, record::kName.length));

    // Finding: a call without its prefix keeps the United States class; the lines of the
    // last contact are blanked.
    PrintAt(ctx, 6, 2, "stale line");
    Edit(contact_field::kCall, "S", "", "8XYZ{Enter}");
    EXPECT_EQ(Stored(record::kCallKey), "  8XYZ  ");
    EXPECT_EQ(Stored(record::kName), FieldText("JOHN", 1, record::kName.length));
    EXPECT_EQ(harness.Text(6, 2, 10), std::string(10, ' '));
    EXPECT_EQ(ctx.st.currentRecord[kContactFile], 2);
}

}  // namespace
}  // namespace kestrel
