#include "shared/screen_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/drives.hpp"
#include "platform/text_items.hpp"
#include "platform/text_screen.hpp"
#include "shared/binary_fields.hpp"
#include "shared/context.hpp"
#include "shared/data_files.hpp"
#include "shared/field_editor.hpp"

namespace kestrel {

namespace {

constexpr int kRecordEnd = static_cast<int>(kRecordWorkLength);

std::int16_t Whole(double value) {
    if (std::isnan(value)) return 0;
    double limited =
        std::clamp(std::nearbyint(value), double{std::numeric_limits<std::int16_t>::min()},
                   double{std::numeric_limits<std::int16_t>::max()});
    return static_cast<std::int16_t>(limited);
}

// The twelve items of one field, or nothing when the text ends before they are all there.
std::optional<FieldEntry> ReadEntry(TextItemReader& reader) {
    std::int16_t FieldEntry::*const columns[] = {
        &FieldEntry::position,   &FieldEntry::length,      &FieldEntry::type,
        &FieldEntry::alignRight, &FieldEntry::decimals,    &FieldEntry::labelShown,
        &FieldEntry::redisplay,  &FieldEntry::editable,    &FieldEntry::row,
        &FieldEntry::column,     &FieldEntry::labelLength,
    };
    FieldEntry entry;
    for (auto column : columns) {
        auto value = reader.ReadNumber();
        if (!value) return std::nullopt;
        entry.*column = Whole(*value);
    }
    auto label = reader.ReadString();
    if (!label) return std::nullopt;
    entry.label = *label;
    return entry;
}

// A field that is neither drawn, shown, edited nor given a start value.
FieldEntry Inert() {
    FieldEntry field;
    field.position = 1;
    field.length = 1;
    field.row = 1;
    field.column = 1;
    return field;
}

// Keeps a field inside the record work string and its label and value on their row of the
// screen, whatever the layout file says: a field placed off the screen or the record becomes
// inert, a label or value that runs past column 80 or a value past position 255 is cut.
FieldEntry Confined(FieldEntry field) {
    if (field.row < 1 || field.row > kScreenRows || field.column < 1 ||
        field.column > kScreenColumns || field.position < 1 || field.position > kRecordEnd ||
        field.length < 1) {
        return Inert();
    }
    // The blanks of a heading, or the " : " after the label of a field.
    int decoration = field.type == field_type::kHeading ? 2
                     : field.type < field_type::kLabel  ? 3
                                                        : 0;
    int labelRoom = std::max(0, kScreenColumns + 1 - field.column - decoration);
    if (static_cast<int>(field.label.size()) > labelRoom) field.label.resize(labelRoom);
    field.labelLength = std::max<std::int16_t>(field.labelLength, 0);

    bool binary = IsBinaryType(field.type);
    if (binary && field.position + RecordWidth(field.type, field.length) - 1 > kRecordEnd) {
        return Inert();
    }
    int valueColumn = field.column + field.labelLength + 3;
    int screenRoom = kScreenColumns + 1 - valueColumn - (binary ? 1 : 0);  // a sign place
    int recordRoom = binary ? field.length : kRecordEnd + 1 - field.position;
    field.length = static_cast<std::int16_t>(std::min<int>({field.length, screenRoom, recordRoom}));
    if (field.length < 1) {
        if (!IsLabelType(field.type)) return Inert();
        field.length = 1;
        field.redisplay = 0;
        field.editable = 0;
    }
    field.decimals = static_cast<std::int16_t>(
        std::clamp<int>(field.decimals, 0, std::max(0, field.length - 2)));
    return field;
}

// The start value of a field's type, as written at its record position.
std::string StartValue(const FieldEntry& field) {
    auto text = [&field](std::string_view value) {
        return std::string(
            value.substr(0, static_cast<std::size_t>(std::max<int>(field.length, 0))));
    };
    using namespace field_type;
    switch (field.type) {
        case kInteger:
            return EncodeInteger16(0);
        case kSingle:
            return EncodeMbfSingle(0);
        case kDouble:
            return EncodeMbfDouble(0);
        case kText:
        case kDecimalZeros:
        case kDecimalBlanks:
        case kUpperText:
            return std::string(static_cast<std::size_t>(std::max<int>(field.length, 0)), ' ');
        case kYesNo:
            return text("N");
        case kDate:
            return text(kDateWords[0]);
        case kMonthYear:
            return text("01/80");
        case kDateDigits:
            return text("000000");
        case kMonthDay:
            return text("01/01");
        default:
            return {};
    }
}

}  // namespace

std::string LayoutFileName(const Context& ctx) {
    return ctx.st.programPath + ctx.st.layoutBaseName + TwoDigitNumber(ctx.st.fileSelector);
}

void LoadLayout(Context& ctx) {
    for (int i = 1; i <= kMaxLayoutFields; ++i)
        ctx.layout[static_cast<std::size_t>(i)] = FieldEntry{};
    ctx.st.fieldCount = 0;
    auto text = ReadTextFile(ctx.platform.drives.ProgramFile(LayoutFileName(ctx)));
    if (!text) return;
    TextItemReader reader(*text);
    for (int i = 1; i <= kMaxLayoutFields; ++i) {
        auto entry = ReadEntry(reader);
        if (!entry) return;
        ctx.layout[static_cast<std::size_t>(i)] = Confined(*entry);
        ctx.st.fieldCount = static_cast<std::int16_t>(i);
    }
}

void StartValues(Context& ctx, int first, int last) {
    std::string& work = ctx.st.recordWork;
    work.resize(kRecordWorkLength, ' ');
    for (int i = std::max(first, 0); i <= std::min(last, kMaxLayoutFields); ++i) {
        const FieldEntry& field = ctx.layout[static_cast<std::size_t>(i)];
        std::string value = StartValue(field);
        PutField(work, field.position, static_cast<int>(value.size()), value);
    }
}

}  // namespace kestrel
