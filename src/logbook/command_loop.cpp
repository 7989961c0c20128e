#include "logbook/command_loop.hpp"

#include <string>
#include <utility>
#include <vector>

#include "engine/new_logbook.hpp"
#include "logbook/add_change_delete.hpp"
#include "logbook/entry_form.hpp"
#include "logbook/find_browse.hpp"
#include "logbook/logbook_files.hpp"
#include "logbook/notices.hpp"
#include "logbook/qsl_labels.hpp"
#include "logbook/record_display.hpp"
#include "logbook/rig_entry.hpp"
#include "shared/data_files.hpp"
#include "shared/form.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

// The fields the browse selection offers.
constexpr int kBrowseFields[] = {1, 2, 9, 10, 11, 12, 13, 14, 15, 17, 18, 23, 24};

void MarkBrowseFields(Context& ctx) {
    for (FieldEntry& field : ctx.layout)
        field.browse = 0;
    for (int field : kBrowseFields)
        ctx.layout[static_cast<std::size_t>(field)].browse = 1;
}

void ShowKeys(Context& ctx, std::initializer_list<std::pair<const char*, const char*>> keys) {
    for (auto [key, text] : keys) {
        PrintHighlighted(ctx, key);
        Print(ctx, text);
    }
}

// The commands on line 25, and on line 23 the QSL menu, help and the browse commands, which
// depend on whether a browse is on.
void ShowCommandBars(Context& ctx) {
    ClearLine(ctx, 25);
    Print(ctx, "     ");
    ShowKeys(ctx, {{" A ", " Add  "},
                   {" C ", " Change  "},
                   {" D ", " Delete  "},
                   {" F ", " Find  "},
                   {" G ", " Get  "}});
    Print(ctx, "     ");
    PrintHighlighted(ctx, " \x18 ");
    Print(ctx, " ");
    PrintHighlighted(ctx, " \x19 ");
    Print(ctx, " ");
    PrintHighlighted(ctx, ctx.st.escKeyLabel);

    ClearLine(ctx, 23);
    Print(ctx, " ");
    ShowKeys(ctx, {{" Q ", " QSL Menu  "}, {" H ", " Help   "}});
    if (ctx.st.browseValue.empty()) {
        ShowKeys(ctx, {{" B ", " Browse Selection  "}});
    } else {
        ShowKeys(
            ctx,
            {{" B ", " Browse Menu  "}, {" P ", " Browse Prev  "}, {" N ", " Browse Next   "}});
    }
}

// Adds contacts until one is not saved. Each saved one has given the default record its date;
// "Last QSO : " with its call and its entry number tell what was saved.
void AddSeries(Context& ctx, Logbook& logbook) {
    BlankAt(ctx, 1, 35, 17);
    while (AddContact(ctx, logbook)) {
        ReadRecord(ctx, kContactFile, CurrentContact(ctx));
        logbook.lastCall = FieldText(RecordBuffer(ctx, kContactFile), contact_record::kStation);
        PrintAt(ctx, 3, 7, "Last QSO : " + logbook.lastCall);
        ShowEntryNumber(ctx);
    }
    ReadRecord(ctx, kContactFile, CurrentContact(ctx));
    BlankAt(ctx, 3, 7, 25);
    BlankRigReading(ctx);
    BlankLastContactLines(ctx);
}

// The commands: each runs with its place for the error trap; false ends the command loop.
bool Leave(Context&, Logbook&) {
    return false;
}

bool Help(Context& ctx, Logbook&) {
    ctx.st.actionCode = action_code::kHelp;
    return false;
}

bool Qsl(Context& ctx, Logbook& logbook) {
    switch (QslMenu(ctx, logbook)) {
        case QslOutcome::Totals:
            return false;
        case QslOutcome::ShowRecord:
            ShowRecord(ctx, CurrentContact(ctx));
            break;
        case QslOutcome::Nothing:
            break;
    }
    return true;
}

bool Add(Context& ctx, Logbook& logbook) {
    AddSeries(ctx, logbook);
    return true;
}

bool Change(Context& ctx, Logbook& logbook) {
    ChangeContact(ctx, logbook);
    return true;
}

bool Delete(Context& ctx, Logbook&) {
    DeleteContact(ctx);
    return true;
}

// The commands that choose the record shown.
template <RecordNumber (*choose)(Context&)>
bool Show(Context& ctx, Logbook&) {
    ShowRecord(ctx, choose(ctx));
    return true;
}

RecordNumber NextOfBrowseOrNumber(Context& ctx) {
    return ctx.st.browseValue.empty() ? NextByNumber(ctx) : BrowseForward(ctx);
}

RecordNumber PreviousOfBrowseOrNumber(Context& ctx) {
    return ctx.st.browseValue.empty() ? PreviousByNumber(ctx) : BrowseBackward(ctx);
}

struct Command {
    std::string key;  // as WaitKeyUpper leaves it
    int errorPlace;
    bool (*run)(Context& ctx, Logbook& logbook);
};

// The command table; the arrows and Esc are the block's key strings.
std::vector<Command> CommandTable(const SharedState& st) {
    using namespace error_place;
    return {
        {st.escKey, kCommandLoop, Leave},
        {"H", kCommandLoop, Help},
        {"Q", kQslMark, Qsl},
        {"A", kAdd, Add},
        {"C", kChange, Change},
        {"E", kChange, Change},
        {"D", kDelete, Delete},
        {"F", kFind, Show<FindByCall>},
        {"S", kFind, Show<FindByCall>},
        {"G", kGet, Show<GetByEntry>},
        {"B", kBrowse, Show<BrowseSelect>},
        {"N", kBrowse, Show<NextOfBrowseOrNumber>},
        {"P", kBrowse, Show<PreviousOfBrowseOrNumber>},
        {st.downKey, kFind, Show<NextByKey>},
        {st.upKey, kFind, Show<PreviousByKey>},
    };
}

// Reads and runs one command; any other key does nothing. False when the command loop ends.
bool RunCommand(Context& ctx, Logbook& logbook) {
    logbook.errorPlace = error_place::kCommandLoop;
    logbook.savedNote.clear();
    ShowCommandBars(ctx);
    WaitKeyUpper(ctx);
    ClearLine(ctx, 23);
    for (const Command& command : CommandTable(ctx.st)) {
        if (command.key != ctx.keyIn) continue;
        logbook.errorPlace = command.errorPlace;
        return command.run(ctx, logbook);
    }
    return true;
}

}  // namespace

void RunCommandLoop(Context& ctx, Logbook& logbook) {
    logbook.errorPlace = error_place::kCommandLoop;
    if (!OpenLogbookFiles(ctx, logbook)) return;
    ctx.form.first = 1;
    ctx.form.last = ctx.st.fieldCount;
    DrawFormLabels(ctx);
    MarkBrowseFields(ctx);
    // A logbook whose default record cannot take today's date (a full disk) is shown all the same.
    if (std::optional<Undone> undone = DateDefaultRecord(ctx, logbook.newLogbook == "Y"))
        TellNotDone(ctx, *undone, "Today's date is ", "written into the default record");
    ShowRecord(ctx, logbook.recordToShow);
    while (RunCommand(ctx, logbook))
        ctx.st.modeLetter.clear();
}

}  // namespace kestrel
