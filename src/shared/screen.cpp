/*
 * Draws on ctx.screen and reads keys from the terminal; ShowScreen joins the two, and the blocking
 * waits and pauses call it first so that the operator sees what was drawn. The drawing routines
 * share one cursor and one pair of colours, so many of them print where the call before stopped.
 * Key reads leave their key in ctx.keyIn, which the folding and answer routines then test and
 * change. The question routines chain all this: clear a line, print, wait, classify.
 */
#include "shared/screen.hpp"

#include <algorithm>

#include "platform/clock.hpp"
#include "platform/number_text.hpp"
#include "platform/terminal.hpp"

namespace kestrel {

namespace {

// A line is cleared with 79 blanks, so text meant for a line of its own stays within them.
constexpr int kLineWidth = 79;

}  // namespace

void MoveCursor(Context& ctx, int row, int column) {
    ctx.screen.MoveCursor(row, column);
}

void CursorBack(Context& ctx) {
    ctx.screen.MoveCursor(ctx.screen.CursorRow(), ctx.screen.CursorColumn() - 1);
}

// Leaves the normal colours set, so text printed next is not highlighted by an earlier call.
void ClearScreen(Context& ctx) {
    UseNormal(ctx);
    ctx.screen.SetBorder(ctx.st.border);
    ctx.screen.Clear();
}

void UseHighlight(Context& ctx) {
    ctx.screen.SetColours(ctx.st.highlightFg, ctx.st.highlightBg);
}

void UseNormal(Context& ctx) {
    ctx.screen.SetColours(ctx.st.normalFg, ctx.st.normalBg);
}

void Bell(Context& ctx) {
    ctx.screen.Bell();
}

void BlankToLineEnd(Context& ctx) {
    // The count is fixed whatever the column, so the cursor belongs in column 1, from where the
    // blanks end at column 79.
    ctx.screen.Write(std::string(kLineWidth, ' '));
}

void ClearLine(Context& ctx, int line) {
    MoveCursor(ctx, line, 1);
    BlankToLineEnd(ctx);
    // Writing the blanks moved the cursor; callers rely on finding it at column 1 and print
    // without a move of their own.
    MoveCursor(ctx, line, 1);
}

void Print(Context& ctx, std::string_view text) {
    ctx.screen.Write(text);
}

void PrintHighlighted(Context& ctx, std::string_view text) {
    UseHighlight(ctx);
    Print(ctx, text);
    UseNormal(ctx);
}

void PrintAt(Context& ctx, int row, int column, std::string_view text) {
    MoveCursor(ctx, row, column);
    Print(ctx, text);
}

void BlankAt(Context& ctx, int row, int column, int length) {
    PrintAt(ctx, row, column, std::string(static_cast<std::size_t>(std::max(length, 0)), ' '));
}

void PrintClipped(Context& ctx, int row, int column, std::string_view text) {
    if (row < 1 || row > kScreenRows) return;
    if (column < 1) {
        // Column -1 cuts two characters, those meant for columns -1 and 0. The min keeps substr
        // from throwing when the whole text lies left of the screen.
        auto cut = static_cast<std::size_t>(1 - column);
        text = text.substr(std::min(cut, text.size()));
        column = 1;
    }
    if (column > kScreenColumns) return;
    MoveCursor(ctx, row, column);
    // The + 1 counts the starting column itself, so text at the last column still shows one
    // character.
    Print(ctx, text.substr(0, static_cast<std::size_t>(kScreenColumns - column + 1)));
}

std::vector<std::string> BreakIntoLines(std::string_view text, int width) {
    auto room = static_cast<std::size_t>(std::max(width, 1));
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t length = text.size();
        if (length > room) {
            // The search starts one past the last character that fits, so a word that fills the
            // line stays whole: at width 5, "HELLO YOU" breaks at index 5 into "HELLO" and "YOU".
            std::size_t blank = text.rfind(' ', room);
            // A break at index 0 would only make an empty line, so text with its sole early blank
            // there is cut at the full width.
            length = blank == std::string_view::npos || blank == 0 ? room : blank;
        }
        std::string line(text.substr(0, length));
        // For a piece of blanks alone the search gives npos, and npos + 1 wraps to 0, which
        // empties the line.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
        text.remove_prefix(length);
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    }
    return lines;
}

int PrintLinesUpTo(Context& ctx, int lastLine, std::string_view text) {
    std::vector<std::string> lines = BreakIntoLines(text, kLineWidth);
    // Empty text still takes one line, so lastLine is cleared and the returned line is a real one.
    if (lines.empty()) lines.emplace_back();
    lastLine = std::clamp(lastLine, 1, kScreenRows);
    // Text with more lines than there is room for loses its end, not its start. As lastLine is at
    // least 1 here, first never falls below 1.
    std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(lastLine));
    const int first = lastLine - static_cast<int>(shown) + 1;
    int line = first;
    for (std::size_t i = 0; i < shown; ++i, ++line) {
        ClearLine(ctx, line);
        Print(ctx, lines[i]);
    }
    return first;
}

int FieldValueColumn(const FieldEntry& field) {
    return field.column + field.labelLength + 3;
}

void MoveToFieldValue(Context& ctx, int field) {
    const FieldEntry& entry = ctx.layout.at(static_cast<std::size_t>(field));
    MoveCursor(ctx, entry.row, FieldValueColumn(entry));
}

void MoveToCurrentValue(Context& ctx) {
    MoveCursor(ctx, ctx.form.current.row, FieldValueColumn(ctx.form.current));
}

void ShowScreen(Context& ctx) {
    ctx.platform.terminal.Show(ctx.screen);
}

void WaitKey(Context& ctx) {
    ShowScreen(ctx);
    ctx.keyIn = ctx.platform.terminal.WaitKey();
}

void WaitKeyUpper(Context& ctx) {
    WaitKey(ctx);
    FoldUpper(ctx);
}

bool PollKey(Context& ctx) {
    // The screen is not shown here, so a loop that polls has to show its own output. Without a
    // key, keyIn keeps its old value.
    auto key = ctx.platform.terminal.PollKey();
    if (!key) return false;
    ctx.keyIn = *key;
    return true;
}

void ShowProgress(Context& ctx) {
    ctx.platform.terminal.ShowProgress(ctx.screen);
}

void Pause(Context& ctx, std::chrono::milliseconds length) {
    ShowScreen(ctx);
    ctx.platform.clock.Pause(length);
}

bool PauseUntilKey(Context& ctx, std::chrono::milliseconds length) {
    ShowScreen(ctx);
    return ctx.platform.clock.PauseUntilKey(length, ctx.platform.terminal).has_value();
}

void FoldUpper(Context& ctx) {
    if (ctx.keyIn.size() == 1) ctx.keyIn = FoldUpperText(ctx.keyIn);
}

std::string FoldUpperText(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        // Testing the byte range directly keeps the locale out of it: 'a' (97) becomes 'A' (65),
        // and bytes above 'z' stay as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return folded;
}

bool IsDigitKey(const Context& ctx) {
    return ctx.keyIn.size() == 1 && IsDigitChar(ctx.keyIn[0]);
}

std::optional<Answer> ClassifyYesNo(Context& ctx) {
    if (ctx.keyIn == "Y" || ctx.keyIn == "y") {
        ctx.keyIn = "Y";
        return Answer::Yes;
    }
    if (ctx.keyIn == "N" || ctx.keyIn == "n") {
        ctx.keyIn = "N";
        return Answer::No;
    }
    if (ctx.keyIn == ctx.st.escKey) return Answer::Esc;
    return std::nullopt;
}

void ReplaceChar(Context& ctx, char from, char to) {
    for (char& c : ctx.workText) {
        if (c == from) c = to;
    }
}

void TrimRight(Context& ctx) {
    std::size_t end = ctx.workText.find_last_not_of(' ');
    // Text of blanks alone has no last nonblank, so everything from 0 is erased.
    ctx.workText.erase(end == std::string::npos ? 0 : end + 1);
}

void ShowYesNoEsc(Context& ctx) {
    PrintHighlighted(ctx, " Y ");
    Print(ctx, " / ");
    PrintHighlighted(ctx, " N ");
    Print(ctx, " / ");
    PrintHighlighted(ctx, ctx.st.escKeyLabel);
    Print(ctx, "  (Quit!) ");
}

void ShowPressEnter(Context& ctx) {
    Print(ctx, ", press ");
    PrintHighlighted(ctx, " ENTER ");
    Print(ctx, "  ");
}

// Only draws the question; reading the answer is left to the caller.
void AskIsEntryCorrect(Context& ctx) {
    ClearLine(ctx, 25);
    PrintAt(ctx, 25, 15, "Is Entry Correct  ");
    ShowYesNoEsc(ctx);
}

Answer AskYesNoEsc(Context& ctx) {
    std::optional<Answer> answer;
    while (!answer) {
        WaitKey(ctx);
        answer = ClassifyYesNo(ctx);
    }
    // The echo follows whatever was printed last, normally the hint, and waits for the next
    // ShowScreen to be shown.
    Print(ctx, *answer == Answer::Yes ? " YES" : *answer == Answer::No ? " NO" : " EXIT");
    return *answer;
}

Answer AskOnLastLine(Context& ctx, std::string_view question) {
    return AskOnLastLine(ctx, {}, question);
}

Answer AskOnLastLine(Context& ctx, std::string_view highlightedLead, std::string_view question) {
    ClearLine(ctx, 25);
    if (!highlightedLead.empty()) PrintHighlighted(ctx, highlightedLead);
    Print(ctx, question);
    ShowYesNoEsc(ctx);
    return AskYesNoEsc(ctx);
}

void ShowQuestionHints(Context& ctx) {
    ClearLine(ctx, 23);
    ClearLine(ctx, 24);
    ClearLine(ctx, 25);
    PrintHighlighted(ctx, ctx.st.upKeyLabel);
    Print(ctx, " Previous Question  ");
    PrintHighlighted(ctx, ctx.st.downKeyLabel);
    Print(ctx, " Next Question  ");
    PrintHighlighted(ctx, ctx.st.escKeyLabel);
    Print(ctx, " EXIT (All Done) ");
}

void ShowOk(Context& ctx) {
    for (int line : {22, 23, 24, 25})
        ClearLine(ctx, line);
    Print(ctx, std::string(30, ' '));
    PrintHighlighted(ctx, " .... OK .... ");
}

}  // namespace kestrel
