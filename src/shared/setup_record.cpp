/*
 * Reads, mends and replaces the set-up record. Each number's text passes through WholeNumberText
 * and then its range; where either refuses it, SetupValue gives the start value and
 * WithSoundNumbers writes that value into a copy, so reading leaves the file as it was.
 * ReplaceSetupRecord closes the file, puts a new one in its place and opens it again, but does not
 * touch ctx.st.setupCopy. TakeColours goes through SetupValue, so it also takes a record that was
 * not mended first.
 */
#include "shared/setup_record.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/drives.hpp"
#include "platform/file_error.hpp"
#include "platform/file_replace.hpp"
#include "platform/number_text.hpp"
#include "shared/context.hpp"
#include "shared/data_files.hpp"
#include "shared/read_only.hpp"

namespace kestrel {

namespace {

constexpr std::size_t kMostDigits = 9;  // more would not fit an int; no set-up field is as wide

// Cut or padded with blanks to exactly kLength, which keeps the bytes written after the record at
// their old offset.
std::string RecordOfLength(std::string_view record) {
    std::string whole(record.substr(0, setup_record::kLength));
    whole.resize(setup_record::kLength, ' ');
    return whole;
}

// What the file holds past record 1.
std::string BytesAfterRecord(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.seekg(static_cast<std::streamoff>(setup_record::kLength))) return "";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::optional<int> WholeNumberText(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t end = text.find_last_not_of(' ') + 1;
    std::string_view digits = text.substr(first, end - first);
    // Leading zeros count: ten digits are refused even when their value is small. Nine digits give
    // at most 999999999, so the sum below cannot overflow.
    if (digits.size() > kMostDigits) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        // A blank between digits is refused here: " 33 " gives 33, "3 3" nothing.
        if (!IsDigitChar(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

namespace {

// The number in the set-up record when its text is a whole number within its values.
std::optional<int> ReadableValue(std::string_view setup, const SetupNumber& number) {
    std::optional<int> value = WholeNumberText(FieldText(setup, number.span));
    if (!value || *value < number.lowest || *value > number.highest) return std::nullopt;
    return value;
}

}  // namespace

int SetupValue(std::string_view setup, const SetupNumber& number) {
    return ReadableValue(setup, number).value_or(number.start);
}

std::string WithSoundNumbers(std::string_view record) {
    std::string sound = RecordOfLength(record);
    for (const SetupNumber& number : setup_number::kAll) {
        // A label height of "26" is above 25 and becomes 8; a readable number keeps its text as it
        // stands.
        if (!ReadableValue(sound, number)) {
            PutField(sound, number.span, DecimalText(number.start, number.span.length));
        }
    }
    return sound;
}

std::string SetupStartRecord(int labelFirstLine) {
    std::string record(setup_record::kLength, ' ');
    for (const SetupNumber& number : setup_number::kAll) {
        // Recognised by its position in the record, since kAll holds copies of the numbers.
        bool firstLine = number.span.position == setup_record::kLabelFirstLine.position;
        PutField(record, number.span,
                 DecimalText(firstLine ? labelFirstLine : number.start, number.span.length));
    }
    return record;
}

std::optional<std::string> ReadSetupFile(Context& ctx) {
    OpenDataFile(ctx, kSetupFile);
    if (FileLength(ctx, kSetupFile) < setup_record::kLength) return std::nullopt;
    ReadRecord(ctx, kSetupFile, 1);
    return WithSoundNumbers(RecordBuffer(ctx, kSetupFile));
}

bool ReadSetupRecord(Context& ctx) {
    std::optional<std::string> record = ReadSetupFile(ctx);
    if (!record) return false;
    ctx.st.setupCopy = *record;
    return true;
}

SetupSaving ReplaceSetupRecord(Context& ctx, std::string_view record) {
    const std::string whole = RecordOfLength(record);
    SetupSaving saving;
    try {
        // The open file would keep the old record: it is closed, and opened again on the new.
        CloseFile(ctx, kSetupFile);
        // Thrown so that a refusal ends in the same catch as a failed replacement, before anything
        // is written.
        if (std::optional<FileError> refused = ReadOnlyRefusal(ctx)) throw *refused;
        std::string name = ctx.st.dataPath + std::string(DataFileOf(kSetupFile)->name);
        std::filesystem::path path = ctx.platform.drives.DataFile(name);
        // The tail is read from the old file, as the argument is complete before ReplaceFile
        // starts.
        saving.notice = ReplaceFile(path, whole + BytesAfterRecord(path)).Notice();
        saving.saved = true;
    } catch (const FileError& error) {
        saving.notice = error.what();
    }
    // Reached after a refusal too, so the caller finds file 2 open either way.
    OpenDataFile(ctx, kSetupFile);
    if (saving.saved) RecordBuffer(ctx, kSetupFile) = whole;
    return saving;
}

void TakeColours(SharedState& state, std::string_view setup) {
    auto colour = [setup](const SetupNumber& number) {
        return static_cast<std::int16_t>(SetupValue(setup, number));
    };
    state.highlightFg = colour(setup_number::kHighlightFg);
    state.highlightBg = colour(setup_number::kHighlightBg);
    state.normalFg = colour(setup_number::kNormalFg);
    state.normalBg = colour(setup_number::kNormalBg);
    state.border = colour(setup_number::kBorder);
    // Tested after the start values are in: a highlight foreground of 7 with an unreadable
    // background gives 7 on 7, and all five colours are reset, the sound pair included.
    if (state.highlightFg == state.highlightBg || state.normalFg == state.normalBg) {
        using namespace setup_number;
        state.highlightFg = kHighlightFg.start;
        state.highlightBg = kHighlightBg.start;
        state.normalFg = kNormalFg.start;
        state.normalBg = kNormalBg.start;
        state.border = kBorder.start;
    }
}

}  // namespace kestrel
