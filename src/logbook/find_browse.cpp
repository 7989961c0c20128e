#include "logbook/find_browse.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "logbook/logbook.hpp"
#include "logbook/notices.hpp"
#include "logbook/record_display.hpp"
#include "platform/number_text.hpp"
#include "shared/call_key.hpp"
#include "shared/data_files.hpp"
#include "shared/esc_watch.hpp"
#include "shared/form.hpp"
#include "shared/key_index.hpp"
#include "shared/key_order_walk.hpp"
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
RecordNumber StepByKey(Context& ctx, bool forward) {
    IndexFound next = Step(ctx, CurrentContact(ctx), forward);
    return TellIfIndexDamaged(ctx, next.status, kWalkOutcome) ? CurrentContact(ctx) : next.node;
}

char FoldedUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first place from `at` before `end` where text holds upper or lower; end when none does.
std::size_t NextOfEither(std::string_view text, std::size_t at, std::size_t end, char upper,
                         char lower) {
    auto find = [&](char c) {
        const void* found = std::memchr(text.data() + at, c, end - at);
        return found == nullptr
                   ? end
                   : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    };
    const std::size_t first = find(upper);
    return lower == upper ? first : std::min(first, find(lower));
}

// Whether value (in upper case) stands somewhere in text, regardless of the case of text.
bool HoldsFolded(std::string_view text, std::string_view value) {
    if (value.empty()) return true;
    if (value.size() > text.size()) return false;
    const std::size_t starts = text.size() - value.size() + 1;  // where the value can begin
    const char upper = value[0];
    const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper - 'A' + 'a') : upper;
    for (std::size_t at = 0; (at = NextOfEither(text, at, starts, upper, lower)) < starts; ++at) {
        std::size_t same = 1;
        while (same < value.size() && FoldedUpper(text[at + same]) == value[same])
            ++same;
        if (same == value.size()) return true;
    }
    return false;
}

// Which contact records hold the search value somewhere inside the selected field, regardless
// of case, by record number; none when Esc stopped the search. The file is read in blocks, in
// record order, whatever the order of the keys.
std::optional<std::vector<bool>> MatchingRecords(Context& ctx, EscWatch& esc) {
    const FieldEntry& field = ctx.layout[static_cast<std::size_t>(ctx.st.browseField)];
    const RecordNumber count = ContactCount(ctx);
    std::vector<bool> matches(static_cast<std::size_t>(std::max<RecordNumber>(count, 0) + 1));
    const std::string_view value = ctx.st.browseValue;
    // A field inside the record is looked at where it stands; one reaching past it as FieldText
    // gives it, blanks outside the record.
    const bool inside =
        field.position >= 1 && field.length >= 0 &&
        field.position - 1 + field.length <= static_cast<int>(contact_record::kLength);
    auto holds = [&](std::string_view record) {
        return inside ? HoldsFolded(record.substr(static_cast<std::size_t>(field.position - 1),
                                                  static_cast<std::size_t>(field.length)),
                                    value)
                      : HoldsFolded(FieldText(record, field.position, field.length), value);
    };
    auto mark = [&](RecordNumber first, std::string_view block) {
        if (esc.Pressed()) return false;
        for (std::size_t at = 0; at < block.size(); at += contact_record::kLength, ++first) {
            if (holds(block.substr(at, contact_record::kLength)))
                matches[static_cast<std::size_t>(first)] = true;
        }
        return true;
    };
    // From the default record on: a step back from the first contact reaches it.
    if (!VisitRecordBlocks(ctx, kContactFile, 1, count, mark)) return std::nullopt;
    return matches;
}

RecordNumber Browse(Context& ctx, bool forward) {
    const RecordNumber start = CurrentContact(ctx);
    if (!BrowseIsOn(ctx)) return start;
    EscWatch esc(ctx);
    const std::optional<std::vector<bool>> matches = MatchingRecords(ctx, esc);
    if (!matches) return start;
    const KeyOrderWalk walk(ctx);
    RecordNumber result = start;
    RecordNumber record = start;
    // A sound index visits each record once; more steps than records mean its links go round
    // in a circle.
    RecordNumber steps = std::max<RecordNumber>(ContactCount(ctx), 1) + 1;
    // Nothing to find: a sound index needs no walk to its end.
    const bool nothing = std::find(matches->begin(), matches->end(), true) == matches->end();
    if (nothing && walk.ReachesAnEnd(start, steps)) {
        ShowEndNotice(ctx, forward);
    } else {
        for (;;) {
            IndexFound step = forward ? walk.Next(record) : walk.Previous(record);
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
            // A step takes far less than a poll's interval: the clock is read every few
            // hundred.
            if (steps % 256 == 0 && esc.Pressed()) break;
            if (static_cast<std::size_t>(record) < matches->size() &&
                (*matches)[static_cast<std::size_t>(record)]) {
                result = record;
                break;
            }
        }
    }
    SetCurrentContact(ctx, result);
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

RecordNumber NextByNumber(Context& ctx) {
    const RecordNumber current = CurrentContact(ctx);
    return current < ContactCount(ctx) ? current + 1 : current;
}

RecordNumber PreviousByNumber(Context& ctx) {
    const RecordNumber current = CurrentContact(ctx);
    return current > 1 ? current - 1 : current;
}

RecordNumber NextByKey(Context& ctx) {
    return StepByKey(ctx, true);
}

RecordNumber PreviousByKey(Context& ctx) {
    return StepByKey(ctx, false);
}

RecordNumber FindByCall(Context& ctx) {
    const RecordNumber shown = CurrentContact(ctx);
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
    if (search.Found()) return search.node;
    const RecordNumber visited = search.lastVisited;
    if (visited == 0) return shown;
    std::string wanted = TrimKey(key);
    if (KeyOf(ctx, visited).substr(0, wanted.size()) < wanted) {
        const IndexFound next = Step(ctx, visited, true);
        if (TellIfIndexDamaged(ctx, next.status, kWalkOutcome)) return shown;
        if (next.Found()) return next.node;
    }
    return visited;
}

RecordNumber GetByEntry(Context& ctx) {
    const RecordNumber count = ContactCount(ctx);
    // Five places, as ever, until the last entry number takes six.
    const int places = std::max(5, static_cast<int>(EntryText(count).size()));
    AskOnLine25(ctx, {"Enter Desired ENTRY # ", field_type::kDecimalBlanks, places}, "0");
    if (ctx.keyIn == ctx.st.escKey) return CurrentContact(ctx);
    const double entry = std::min(ReadNumber(ctx.workText), static_cast<double>(count - 1));
    if (!(entry >= 0)) return CurrentContact(ctx);
    return static_cast<RecordNumber>(entry) + 1;
}

RecordNumber BrowseSelect(Context& ctx) {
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
    SetCurrentContact(ctx, 1);
    return BrowseForward(ctx);
}

RecordNumber BrowseForward(Context& ctx) {
    return Browse(ctx, true);
}

RecordNumber BrowseBackward(Context& ctx) {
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
