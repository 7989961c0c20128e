#include "logbook/command_loop.hpp"

#include <string>
#include <utility>

#include "logbook/add_change_delete.hpp"
#include "logbook/find_browse.hpp"
#include "logbook/logbook_files.hpp"
#include "logbook/qsl_labels.hpp"
#include "logbook/record_display.hpp"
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

// Adds contacts until one is not saved. After each saved one the default record takes its
// date, and "Last QSO : " with its call and its entry number tell what was saved.
void AddSeries(Context& ctx, Logbook& logbook) {
    const double& current = ctx.st.currentRecord[kContactFile];
    std::string& buffer = RecordBuffer(ctx, kContactFile);
    PrintAt(ctx, 1, 35, std::string(17, ' '));
    while (AddContact(ctx, logbook)) {
        OpenDataFile(ctx);
        ReadRecord(ctx, kContactFile, current);
        const std::string added = buffer;
        logbook.lastCall = FieldText(added, contact_record::kStation);
        ReadRecord(ctx, kContactFile, 1);
        PutField(buffer, contact_record::kDate, FieldText(added, contact_record::kDate));
        WriteRecord(ctx, kContactFile, 1);
        PrintAt(ctx, 3, 7, "Last QSO : " + logbook.lastCall);
        ShowEntryNumber(ctx);
    }
    OpenDataFile(ctx);
    ReadRecord(ctx, kContactFile, current);
    PrintAt(ctx, 3, 7, std::string(25, ' '));
    PrintAt(ctx, 6, 2, std::string(28, ' '));
    PrintAt(ctx, 18, 1, std::string(79, ' '));
}

// The commands that choose which record is shown; any other key does nothing.
void ShowChosenRecord(Context& ctx, Logbook& logbook, const std::string& key) {
    const bool browsing = !ctx.st.browseValue.empty();
    logbook.errorPlace = error_place::kFind;
    if (key == "F" || key == "S") {
        ShowRecord(ctx, FindByCall(ctx));
    } else if (key == "G") {
        logbook.errorPlace = error_place::kGet;
        ShowRecord(ctx, GetByEntry(ctx));
    } else if (key == "B") {
        logbook.errorPlace = error_place::kBrowse;
        ShowRecord(ctx, BrowseSelect(ctx));
    } else if (key == "N") {
        logbook.errorPlace = error_place::kBrowse;
        ShowRecord(ctx, browsing ? BrowseForward(ctx) : NextByNumber(ctx));
    } else if (key == "P") {
        logbook.errorPlace = error_place::kBrowse;
        ShowRecord(ctx, browsing ? BrowseBackward(ctx) : PreviousByNumber(ctx));
    } else if (key == ctx.st.downKey) {
        ShowRecord(ctx, NextByKey(ctx));
    } else if (key == ctx.st.upKey) {
        ShowRecord(ctx, PreviousByKey(ctx));
    }
}

// Reads and runs one command; false when the command loop ends.
bool RunCommand(Context& ctx, Logbook& logbook) {
    logbook.errorPlace = error_place::kCommandLoop;
    ShowCommandBars(ctx);
    WaitKeyUpper(ctx);
    ClearLine(ctx, 23);
    const std::string key = ctx.keyIn;
    if (key == ctx.st.escKey) return false;
    if (key == "H") {
        ctx.st.actionCode = action_code::kHelp;
        return false;
    }
    if (key == "Q") {
        logbook.errorPlace = error_place::kQslMark;
        switch (QslMenu(ctx, logbook)) {
            case QslOutcome::Totals:
                return false;
            case QslOutcome::ShowRecord:
                ShowRecord(ctx, ctx.st.currentRecord[kContactFile]);
                break;
            case QslOutcome::Nothing:
                break;
        }
    } else if (key == "A") {
        logbook.errorPlace = error_place::kAdd;
        AddSeries(ctx, logbook);
    } else if (key == "C" || key == "E") {
        logbook.errorPlace = error_place::kChange;
        ChangeContact(ctx, logbook);
    } else if (key == "D") {
        logbook.errorPlace = error_place::kDelete;
        DeleteContact(ctx);
    } else {
        ShowChosenRecord(ctx, logbook, key);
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
    DateDefaultRecord(ctx, logbook);
    ShowRecord(ctx, logbook.recordToShow);
    while (RunCommand(ctx, logbook))
        ctx.st.modeLetter.clear();
}

}  // namespace kestrel
