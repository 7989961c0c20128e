#include "logbook/find_browse.hpp"

#include <algorithm>

#include "logbook/logbook.hpp"
#include "logbook/notices.hpp"
#include "platform/number_text.hpp"
#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/form.hpp"
#include "shared/key_index.hpp"
#include "shared/scoped_value.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

constexpr int kCallField = 1;

// What a damaged index means for the commands that go by it.
constexpr std::string_view kWalkOutcome = "Until then a find or a step by call may miss contacts";

// The entry of the key index after (before) record.
IndexFound Step(Context& ctx, RecordNumber record, bool forward) {
    return forward ? IndexNext(ctx, record) : IndexPrevious(ctx, record);
}

// The key of contact record r.
std::string KeyOf(Context& ctx, RecordNumber record) {
    ReadRecord(ctx, kContactFile, record);
    return CallKeyOf(RecordBuffer(ctx, kContactFile));
}

// Whether contact record r holds the search value somewhere inside the selected field,
// regardless of case.
bool Matches(Context& ctx, RecordNumber record) {
    const FieldEntry& field = ctx.layout[static_cast<std::size_t>(ctx.st.browseField)];
    int slack = field.length - ctx.st.browseLength;
    if (slack < 0) return false;
    ReadRecord(ctx, kContactFile, record);
    std::string folded = FoldUpperText(RecordBuffer(ctx, kContactFile));
    std::string stretch = FieldText(folded, field.position, field.length);
    return stretch.find(ctx.st.browseValue) != std::string::npos;
}

void ShowEndNotice(Context& ctx, bool forward) {
    Bell(ctx);
    ClearLine(ctx, 25);
    Print(ctx, std::string(25, ' '));
    Print(ctx, forward ? "LAST in file" : "FIRST in file");
    ShowPressEnter(ctx);
    WaitKey(ctx);
}

bool BrowseIsOn(const Context& ctx) {
    return !ctx.st.browseValue.empty() && ctx.st.browseField >= 1 &&
           ctx.st.browseField <= kMaxLayoutFields;
}

// The next (previous) contact in key order from the current record; on a damaged index the
// current record, after the notice.
double StepByKey(Context& ctx, bool forward) {
    IndexFound next = Step(ctx, RecordNumberOf(CurrentContact(ctx)), forward);
    return TellIfIndexDamaged(ctx, next.status, kWalkOutcome) ? CurrentContact(ctx)
                                                              : BlockNumber(next.node);
}

double Browse(Context& ctx, bool forward) {
    if (!BrowseIsOn(ctx)) return CurrentContact(ctx);
    double result = CurrentContact(ctx);
    RecordNumber record = RecordNumberOf(result);
    // A sound index visits each record once; more steps than records mean its links go round
    // in a circle.
    double steps = std::max(ContactCount(ctx), 1.0) + 1;
    for (;;) {
        IndexFound step = Step(ctx, record, forward);
        if (TellIfIndexDamaged(ctx, step.status, kWalkOutcome)) break;
        record = step.node;
        if (record != 0 && --steps < 0) {
            TellIndexDamaged(ctx, kWalkOutcome);
            break;
        }
        if (record == 0) {
            ShowEndNotice(ctx, forward);
            break;
        }
        if (PollKey(ctx) && ctx.keyIn == ctx.st.escKey) break;
        if (Matches(ctx, record)) {
            result = BlockNumber(record);
            break;
        }
    }
    CurrentContact(ctx) = result;
    return result;
}

// Walks the browsable fields from field 1 until one is given a value; 0 when none is.
int SelectBrowseField(Context& ctx) {
    int field = kCallField;
    std::string lastKey = ctx.st.downKey;
    int fieldCount = ctx.st.fieldCount;
    while (field <= fieldCount) {
        if (field < 1) {
            field = 1;
            lastKey = ctx.st.downKey;
        }
        if (ctx.layout[static_cast<std::size_t>(field)].browse != 1) {
            field += lastKey == ctx.st.upKey ? -1 : 1;
            continue;
        }
        ctx.keyIn = lastKey;
        EditOneField(ctx, field);
        lastKey = ctx.keyIn;
        if (lastKey == ctx.st.escKey) return 0;
        if (lastKey == ctx.st.upKey) {
            --field;
        } else if (lastKey == ctx.st.downKey || IsBlankText(ctx.workText)) {
            ++field;
        } else {
            return field;
        }
    }
    return 0;
}

}  // namespace

double NextByNumber(Context& ctx) {
    return CurrentContact(ctx) < ContactCount(ctx) ? CurrentContact(ctx) + 1 : CurrentContact(ctx);
}

double PreviousByNumber(Context& ctx) {
    return CurrentContact(ctx) > 1 ? CurrentContact(ctx) - 1 : CurrentContact(ctx);
}

double NextByKey(Context& ctx) {
    return StepByKey(ctx, true);
}

double PreviousByKey(Context& ctx) {
    return StepByKey(ctx, false);
}

double FindByCall(Context& ctx) {
    double shown = CurrentContact(ctx);
    ctx.st.modeLetter = mode_letter::kFind;
    DrawFormLabels(ctx);
    ReadRecord(ctx, kContactFile, 1);
    ctx.st.recordWork = RecordBuffer(ctx, kContactFile);
    EditOneField(ctx, kCallField);
    if (ctx.keyIn == ctx.st.escKey) return shown;
    std::string key = CallKeyOf(ctx.st.recordWork);
    if (IsBlankText(key)) return shown;
    const IndexFound search = IndexSearch(ctx, key, kContactFile);
    if (TellIfIndexDamaged(ctx, search.status, kWalkOutcome)) return shown;
    if (search.Found()) return BlockNumber(search.node);
    const RecordNumber visited = search.lastVisited;
    if (visited == 0) return shown;
    std::string wanted = TrimKey(key);
    if (KeyOf(ctx, visited).substr(0, wanted.size()) < wanted) {
        const IndexFound next = Step(ctx, visited, true);
        if (TellIfIndexDamaged(ctx, next.status, kWalkOutcome)) return shown;
        if (next.Found()) return BlockNumber(next.node);
    }
    return BlockNumber(visited);
}

double GetByEntry(Context& ctx) {
    AskOnLine25(ctx, {"Enter Desired ENTRY # ", field_type::kDecimalBlanks, 5}, "0");
    if (ctx.keyIn == ctx.st.escKey) return CurrentContact(ctx);
    double entry = std::min(ReadNumber(ctx.workText), ContactCount(ctx) - 1);
    double record = entry + 1;
    return record >= 1 && record <= ContactCount(ctx) ? record : CurrentContact(ctx);
}

double BrowseSelect(Context& ctx) {
    ShowBrowseLine(ctx);
    DrawFormLabels(ctx);
    ctx.st.modeLetter = mode_letter::kBrowse;
    int field = 0;
    {
        // What is typed to browse for is taken as typed: the fields' checks are off meanwhile.
        const ScopedValue unchecked(ctx.form.checksOff, "Y");
        ctx.st.recordWork = std::string(kRecordWorkLength, ' ');
        ShowQuestionHints(ctx);
        field = SelectBrowseField(ctx);
        ctx.st.browseField = static_cast<std::int16_t>(field);
        ctx.st.browseValue.clear();
        if (field != 0) {
            std::string value = ctx.workText;
            value.erase(value.find_last_not_of(' ') + 1);
            int length = ctx.layout[static_cast<std::size_t>(field)].length;
            if (!value.empty() && value[0] == '?')
                value.assign(static_cast<std::size_t>(length), ' ');
            ctx.st.browseValue = FoldUpperText(value);
        }
        ctx.st.browseLength = static_cast<std::int16_t>(ctx.st.browseValue.size());
        ShowBrowseLine(ctx);
    }
    if (field == 0) return CurrentContact(ctx);
    CurrentContact(ctx) = 1;
    return BrowseForward(ctx);
}

double BrowseForward(Context& ctx) {
    return Browse(ctx, true);
}

double BrowseBackward(Context& ctx) {
    return Browse(ctx, false);
}

void ShowBrowseLine(Context& ctx) {
    ClearLine(ctx, 23);
    if (!BrowseIsOn(ctx)) return;
    const FieldEntry& field = ctx.layout[static_cast<std::size_t>(ctx.st.browseField)];
    int blanks = (74 - (field.labelLength + ctx.st.browseLength + 15)) / 2;
    std::string line = std::string(static_cast<std::size_t>(std::max(blanks, 0)), ' ') +
                       "Looking for " + field.label + " : ";
    PrintClipped(ctx, 23, 1, line);
    UseHighlight(ctx);
    PrintClipped(ctx, 23, static_cast<int>(line.size()) + 1, " " + ctx.st.browseValue + " ");
    UseNormal(ctx);
}

}  // namespace kestrel
