#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/record_layout.hpp"
#include "shared/shared_state.hpp"

// The set-up record, record 1 of the set-up file: its numbers and their start values, its
// reading into the shared copy, its replacement, and the screen colours it gives.
namespace kestrel {

struct Context;

// A number the set-up record holds as decimal text: where it stands, its start value and the
// values it may hold.
struct SetupNumber {
    FieldSpan span;
    int start;
    int lowest;
    int highest;
};

namespace setup_number {
inline constexpr int kHighestColour = 15;
inline constexpr SetupNumber kHighlightFg{setup_record::kHighlightFg, 0, 0, kHighestColour};
inline constexpr SetupNumber kHighlightBg{setup_record::kHighlightBg, 7, 0, kHighestColour};
inline constexpr SetupNumber kNormalFg{setup_record::kNormalFg, 7, 0, kHighestColour};
inline constexpr SetupNumber kNormalBg{setup_record::kNormalBg, 0, 0, kHighestColour};
inline constexpr SetupNumber kBorder{setup_record::kBorder, 0, 0, kHighestColour};
inline constexpr SetupNumber kLabelHeight{setup_record::kLabelHeight, 8, 6, 25};
inline constexpr SetupNumber kLabelWidth{setup_record::kLabelWidth, 33, 30, 132};
// The set-up form also keeps the first line within the height and the margin within the width
// less 4; a record read is only held to what any label could have.
inline constexpr SetupNumber kLabelFirstLine{setup_record::kLabelFirstLine, 1, 1, 25};
inline constexpr SetupNumber kLabelMargin{setup_record::kLabelMargin, 5, 0, 128};
// The margin's distance from the right edge of the label.
inline constexpr int kMarginRoom = 4;
inline constexpr SetupNumber kAll[] = {kHighlightFg, kHighlightBg,    kNormalFg,
                                       kNormalBg,    kBorder,         kLabelHeight,
                                       kLabelWidth,  kLabelFirstLine, kLabelMargin};
}  // namespace setup_number

// The whole number a decimal text holds, as the set-up record writes it: blanks, digits, blanks
// (" 8", "33 "); nothing for any other text (letters, a sign, a point, NULs, only blanks).
std::optional<int> WholeNumberText(std::string_view text);

// The number in the set-up record; its start value when its text is not a whole number from
// its lowest to its highest value.
int SetupValue(std::string_view setup, const SetupNumber& number);

// The record as 255 characters, with the start text in place of every number SetupValue does
// not take; every other character as it was.
std::string WithSoundNumbers(std::string_view record);

// A set-up record of start values: label height 8, width 33, first label line labelFirstLine
// (1 where kwdesk or the set-up form builds the record, 2 where a set-up program does at its
// start), margin 5, the colours 0, 7, 7, 0 and border 0; every other position blank.
std::string SetupStartRecord(int labelFirstLine = 1);

// Opens the set-up file as file 2 and gives its record 1 (WithSoundNumbers); nothing when the
// file holds no whole record. The file stays open. Nothing is written.
std::optional<std::string> ReadSetupFile(Context& ctx);
// ReadSetupFile into the shared copy; true when there was a record, else the copy unchanged.
bool ReadSetupRecord(Context& ctx);

// How a replacement of the set-up record went: whether it is saved, and what the operator is
// to be told: why it is not (the file then as it was), or that it is saved but may not survive
// a power cut; nothing when it is saved and on stable storage.
struct SetupSaving {
    bool saved = false;
    std::string notice;
};

// Replaces record 1 of the set-up file by record (255 characters) as a whole or not at all;
// whatever the file holds past record 1 is kept. The set-up file is open as file 2 again
// afterwards.
SetupSaving ReplaceSetupRecord(Context& ctx, std::string_view record);

// The five colours of the block from a set-up record, a colour whose text cannot be read
// taking its start value; when a pair would hide its text (the foreground equal to its
// background), the fixed colours 0, 7, 7, 0 and border 0 instead.
void TakeColours(SharedState& state, std::string_view setup);

}  // namespace kestrel
