#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/context.hpp"

// The screen and keyboard routines every program talks to the operator through.
namespace kestrel {

void MoveCursor(Context& ctx, int row, int column);
void CursorBack(Context& ctx);
void ClearScreen(Context& ctx);
void UseHighlight(Context& ctx);
void UseNormal(Context& ctx);
void Bell(Context& ctx);
void BlankToLineEnd(Context& ctx);
void ClearLine(Context& ctx, int line);

// Text at the cursor in the current colours; highlighted text, normal colours after it.
void Print(Context& ctx, std::string_view text);
void PrintHighlighted(Context& ctx, std::string_view text);
// Text at a place in the current colours.
void PrintAt(Context& ctx, int row, int column, std::string_view text);
// length blanks at a place in the current colours.
void BlankAt(Context& ctx, int row, int column, int length);
// Text at a place in the current colours, only as far as it falls on the screen: it never
// wraps or scrolls, and a row off the screen gets nothing. The cursor ends after it.
void PrintClipped(Context& ctx, int row, int column, std::string_view text);

// text broken into lines of at most width characters, at blanks where it can be (a word
// longer than a line is cut); the blanks where a line breaks are dropped.
std::vector<std::string> BreakIntoLines(std::string_view text, int width);
// text on the lines that end with lastLine, as many as it needs (from line 1 at most), each
// cleared first; the cursor ends after the text. The first line it took.
int PrintLinesUpTo(Context& ctx, int lastLine, std::string_view text);

// The column where a field's value starts: behind its label and " : ".
int FieldValueColumn(const FieldEntry& field);
// Cursor to the start of the value of field i of the layout.
void MoveToFieldValue(Context& ctx, int field);
// Cursor to the start of the value of the field the form has loaded.
void MoveToCurrentValue(Context& ctx);

// The terminal shows what has been drawn. Every wait that is not for a key (a print job, a
// hand-over, a pause) comes after it, as every key wait does.
void ShowScreen(Context& ctx);
// Blocks until a key arrives; KeyIn holds it.
void WaitKey(Context& ctx);
void WaitKeyUpper(Context& ctx);
// KeyIn := a key only if one is waiting; true when there was one.
bool PollKey(Context& ctx);
// Lets the operator watch a long loop's progress output: call it as often as wanted, the
// terminal shows the screen only as often as the eye can follow.
void ShowProgress(Context& ctx);
// A short pause with the screen shown.
void Pause(Context& ctx, std::chrono::milliseconds length);
// A short pause with the screen shown that a key ends early; the key is dropped, KeyIn kept.
// True when a key ended it.
bool PauseUntilKey(Context& ctx, std::chrono::milliseconds length);

// Folds a KeyIn of one character "a".."z" to upper case.
void FoldUpper(Context& ctx);
// The text with "a".."z" folded to upper case and every other byte kept.
std::string FoldUpperText(std::string_view text);
// Whether KeyIn is one digit.
bool IsDigitKey(const Context& ctx);
// The answer KeyIn gives to a Yes / No / Esc question, "y" and "n" folded to upper case in
// KeyIn; none for another key.
std::optional<Answer> ClassifyYesNo(Context& ctx);
void ReplaceChar(Context& ctx, char from, char to);
void TrimRight(Context& ctx);

void ShowYesNoEsc(Context& ctx);
void ShowPressEnter(Context& ctx);
void AskIsEntryCorrect(Context& ctx);
// Waits for Y, N or Esc, other keys ignored, and echoes the answer (" YES", " NO", " EXIT").
Answer AskYesNoEsc(Context& ctx);
// Asks on a cleared line 25: the question (after a highlighted lead, when one is given), the
// Y / N / Esc hint, then waits for the answer.
Answer AskOnLastLine(Context& ctx, std::string_view question);
Answer AskOnLastLine(Context& ctx, std::string_view highlightedLead, std::string_view question);
void ShowQuestionHints(Context& ctx);
void ShowOk(Context& ctx);

}  // namespace kestrel
