#include "logbook/entry_form.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <utility>

#include "logbook/notices.hpp"
#include "logbook/rig_entry.hpp"
#include "platform/number_text.hpp"
#include "shared/call_key.hpp"
#include "shared/contact_date.hpp"
#include "shared/data_files.hpp"
#include "shared/field_convert.hpp"
#include "shared/field_editor.hpp"
#include "shared/key_index.hpp"
#include "shared/scoped_value.hpp"
#include "shared/screen.hpp"
#include "shared/state_table.hpp"

namespace kestrel {

namespace {

constexpr int kHighestReport = 599;
constexpr int kHighestTime = 2400;

// The last contact's lines of the dupe check.
constexpr int kLastDateRow = 6;
constexpr int kLastNoteRow = 18;

// A field's additions stand right behind its value.
void PrintBehindValue(Context& ctx, std::string_view text) {
    const FieldEntry& field = ctx.form.current;
    PrintClipped(ctx, field.row, FieldValueColumn(field) + field.length, text);
}

// The state's name behind its value; Unknown when no state has the code.
CheckResult ShowStateName(Context& ctx, std::string_view code) {
    int row = FindStateRow(code);
    PrintBehindValue(ctx, "   " + StateName20(row));
    return IsEndRow(row) ? CheckResult::Unknown : CheckResult::Accepted;
}

// The word of a QSL mark behind its value; Unknown for a mark other than Y, N and D.
CheckResult ShowQslWord(Context& ctx, char mark) {
    std::string_view word = mark == 'Y'   ? "Yes  "
                            : mark == 'N' ? "No   "
                            : mark == 'D' ? "Dupe "
                                          : "";
    PrintBehindValue(ctx, "  " + std::string(word.empty() ? "Oops!" : word));
    return word.empty() ? CheckResult::Unknown : CheckResult::Accepted;
}

// The time of day as four digits, hours and minutes.
std::string ClockTime(const Context& ctx) {
    TimeOfDay now = ctx.platform.clock.Now();
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", now.hour % 100, now.minute % 100);
    return text;
}

// A call is needed except to find; the dupe check it starts shows other fields, whose
// additions judge nothing here.
CheckResult CallRule(Context& ctx) {
    const std::string& mode = ctx.st.modeLetter;
    if (IsBlankText(ctx.workText)) {
        return mode == mode_letter::kFind ? CheckResult::Accepted : CheckResult::Blank;
    }
    const FieldEntry& field = ctx.form.current;
    // While adding, a call that was already checked is not checked again: going back to it
    // (after N, or with the Up arrow) keeps what the operator typed over the values it gave.
    bool checked =
        mode == mode_letter::kAdd && FieldText(ctx.st.recordWork, field.position, field.length) ==
                                         FittedText(ctx.workText, field.length);
    PutField(ctx.st.recordWork, field.position, field.length, ctx.workText);
    BuildCallKey(ctx.st.recordWork, mode);
    if (!checked &&
        (mode == mode_letter::kAdd || mode == mode_letter::kFind || CurrentContact(ctx) == 1)) {
        DupeCheck(ctx);
        LoadField(ctx, contact_field::kCall);
        ReadField(ctx);
    }
    return CheckResult::Accepted;
}

CheckResult TimeRule(Context& ctx, std::string_view entered) {
    if (ctx.keyIn == ctx.st.upKey || ctx.keyIn == ctx.st.downKey) return CheckResult::Accepted;
    if (IsBlankText(entered) && ctx.st.modeLetter == mode_letter::kAdd)
        ctx.workText = ClockTime(ctx);
    double time = ReadNumber(ctx.workText);
    if (time < 0 || time == 9999) {
        ctx.workText = ClockTime(ctx);
        time = ReadNumber(ctx.workText);
    }
    if (time > kHighestTime) return CheckResult::OutOfRange;
    if (ReadNumber(FieldText(ctx.workText, time_text::kMinute)) >= 60) {
        PutField(ctx.workText, time_text::kMinute, "59");
    }
    return CheckResult::Accepted;
}

// The last contact with a station, and how the walk of the index to it ended.
struct LastContact {
    RecordNumber record = 1;
    IndexStatus status = IndexStatus::Ok;
};

// The greatest date value among the contacts that share the index key, stepping from one of
// them to the first and then through all; the later one in key order on equal dates. 1 (the
// default record) when the key is not in the index. A damaged index ends the walk, and the
// status then says so, also when the walk went round in a circle.
LastContact LastContactWith(Context& ctx, std::string_view key) {
    const IndexFound search = IndexSearch(ctx, key, kContactFile);
    if (!search.Found()) return {1, search.status};
    // Both walks of a sound index together test no more entries than twice the file holds; more
    // means links that go round in a circle.
    double budget = 2 * (ContactCount(ctx) + 1);
    IndexStatus status = IndexStatus::Ok;
    auto sameKey = [&](const IndexFound& step) {
        status = step.status;
        if (step.node < 2 || status != IndexStatus::Ok) return false;
        if (--budget < 0) {
            status = IndexStatus::Damaged;
            return false;
        }
        ReadRecord(ctx, kContactFile, step.node);
        return CallKeyOf(RecordBuffer(ctx, kContactFile)) == key;
    };
    RecordNumber first = search.node;
    for (;;) {
        const IndexFound previous = IndexPrevious(ctx, first);
        if (!sameKey(previous)) break;
        first = previous.node;
    }
    if (status != IndexStatus::Ok) return {1, status};
    const CivilDate today = ctx.platform.clock.Today();
    RecordNumber last = 1;
    double newest = -std::numeric_limits<double>::infinity();
    for (IndexFound at{.node = first}; sameKey(at); at = IndexNext(ctx, at.node)) {
        double value = ContactDateValue(
            FieldText(RecordBuffer(ctx, kContactFile), contact_record::kDate), today);
        if (value >= newest) {
            newest = value;
            last = at.node;
        }
    }
    return {last, status};
}

void TakeOverLastContact(Context& ctx) {
    std::string& work = ctx.st.recordWork;
    const LastContact lastContact = LastContactWith(ctx, CallKeyOf(work));
    const RecordNumber last = lastContact.record;
    // The notice takes line 25 from the hints of the form, which come back after it.
    if (TellIfIndexDamaged(ctx, lastContact.status,
                           "Earlier contacts of this station may be missed")) {
        ShowQuestionHints(ctx);
    }
    ReadRecord(ctx, kContactFile, last);
    const std::string found = RecordBuffer(ctx, kContactFile);
    if (last == 1) {
        BlankLastContactLines(ctx);
    } else {
        PrintAt(ctx, kLastDateRow, 2, "Last QSO Date : " + FieldText(found, contact_record::kDate));
        PrintAt(ctx, kLastNoteRow, 2, "Last QSO Note : " + FieldText(found, contact_record::kNote));
    }
    for (FieldSpan span : contact_record::kTakenOver)
        PutField(work, span, FieldText(found, span));
    PutField(work, contact_record::kQslMarks, last == 1 ? "NN" : "DD");
    ShowFields(ctx);
}

// Names the entry form to the error trap while a hook runs, and the place before it again once
// the hook has returned. A hook left by an exception leaves the entry form named, so that the
// trap tells where the run stopped.
class EntryFormPlace {
public:
    explicit EntryFormPlace(Logbook& logbook)
        : place_(logbook.errorPlace), outer_(std::exchange(place_, error_place::kEntryForm)) {}
    ~EntryFormPlace() {
        if (std::uncaught_exceptions() == unwinding_) place_ = outer_;
    }
    EntryFormPlace(const EntryFormPlace&) = delete;
    EntryFormPlace& operator=(const EntryFormPlace&) = delete;

private:
    int& place_;
    int outer_;
    int unwinding_ = std::uncaught_exceptions();
};

}  // namespace

void UseContactForm(Context& ctx, Logbook& logbook) {
    auto inEntryForm = [&logbook](auto hook) {
        return [&logbook, hook](Context& c, const auto& what) {
            const EntryFormPlace place(logbook);
            return hook(c, what);
        };
    };
    ctx.form.fieldRules = inEntryForm(ContactFieldRules);
    ctx.form.afterFieldShown = inEntryForm(ContactAfterFieldShown);
}

CheckResult ContactFieldRules(Context& ctx, const FieldEdit& edit) {
    using namespace contact_field;
    switch (edit.field) {
        case kCall:
            return CallRule(ctx);
        case kTimeOn:
        case kTimeOff:
            return TimeRule(ctx, edit.entered);
        case kReportSent:
        case kReportReceived:
            return ReadNumber(ctx.workText) > kHighestReport ? CheckResult::OutOfRange
                                                             : CheckResult::Accepted;
        case kState:
            return ShowStateName(ctx, FieldText(ctx.workText, 1, contact_record::kState.length));
        case kQslSent:
        case kQslReceived:
            return ShowQslWord(ctx, FieldText(ctx.workText, 1, 1)[0]);
        default:
            FillFromRig(ctx, edit.entered);
            return CheckResult::Accepted;
    }
}

void ContactAfterFieldShown(Context& ctx, int field) {
    using namespace contact_field;
    const std::string stored = FieldText(ctx.st.recordWork, ctx.form.current.position, 2);
    switch (field) {
        case kState:
            ShowStateName(ctx, stored);
            break;
        case kQslSent:
        case kQslReceived:
            ShowQslWord(ctx, stored[0]);
            break;
        default:
            break;
    }
}

void BlankLastContactLines(Context& ctx) {
    BlankAt(ctx, kLastDateRow, 2, 28);
    BlankAt(ctx, kLastNoteRow, 1, 79);
}

void DupeCheck(Context& ctx) {
    {
        // The search for the last contact reads other records: the one at work stays current.
        const ScopedValue current(ctx.st.currentRecord[kContactFile]);
        if (ctx.st.modeLetter == mode_letter::kAdd) {
            TakeOverLastContact(ctx);
        } else {
            BlankLastContactLines(ctx);
        }
    }
    ReadRecord(ctx, kContactFile, CurrentContact(ctx));
}

}  // namespace kestrel
