#include "shared/field_editor.hpp"

#include <algorithm>
#include <optional>

#include "platform/number_text.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

// The character a typed key is stored as in a field of the type, or nothing when the type
// refuses it. The letters of types 5 and 12 are already in upper case.
std::optional<char> Stored(char c, int type, int decimals) {
    using namespace field_type;
    switch (type) {
        case kInteger:
        case kSingle:
        case kDouble:
        case kDateDigits:
        case kDecimalZeros:
        case kDecimalBlanks:
            if (IsDigitChar(c) || c == ' ' || c == '-' || (c == '.' && decimals > 0)) return c;
            return std::nullopt;
        case kYesNo:
            if (c == 'Y' || c == 'N') return c;
            return std::nullopt;
        case kDate:
        case kMonthYear:
        case kMonthDay:
            if (IsDigitChar(c) || c == '.' || c == '-' || c == '/') return c;
            return std::nullopt;
        default:
            return c;
    }
}

std::optional<std::string_view> DateWord(char letter) {
    for (std::string_view word : kDateWords) {
        if (word[0] == letter) return word;
    }
    return std::nullopt;
}

// The text in the field's positions, the cursor on the edit position p.
void Display(Context& ctx, const EditedField& field, int p) {
    PrintClipped(ctx, field.row, field.column, ctx.workText);
    MoveCursor(ctx, field.row, field.column + p - 1);
}

// Acts on a key that moves the edit position or changes the text in place; false for any
// other key. length is at least 1.
bool MoveOrChange(Context& ctx, int length, int& p) {
    const SharedState& st = ctx.st;
    const std::string& key = ctx.keyIn;
    std::string& text = ctx.workText;
    const auto at = static_cast<std::size_t>(p - 1);
    if (key == st.deleteKey) {
        text.erase(at, 1);
        text.push_back(' ');
    } else if (key == st.insertKey) {
        text.insert(at, 1, ' ');
        text.pop_back();
    } else if (key == st.backspaceKey || key == st.leftKey) {
        p = std::max(p - 1, 1);
    } else if (key == st.endKey) {
        // Just after the last non-blank character: on 1 when all blank, on L when full.
        p = length;
        while (p != 1 && text[static_cast<std::size_t>(p - 1)] == ' ')
            --p;
        if (text[static_cast<std::size_t>(p - 1)] != ' ' && p != length) ++p;
    } else if (key == st.ctrlEndKey) {
        std::fill(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), ' ');
    } else if (key == st.homeKey) {
        p = 1;
    } else if (key == st.rightKey) {
        p = std::min(p + 1, length);
    } else {
        return false;
    }
    return true;
}

bool IsTypedCharacter(const Context& ctx) {
    const std::string& key = ctx.keyIn;
    return key.size() == 1 && key >= ctx.st.lowestTyped && key <= ctx.st.highestTyped;
}

}  // namespace

void EditField(Context& ctx, const EditedField& field) {
    const SharedState& st = ctx.st;
    const int length = std::max(field.length, 0);
    ctx.workText.resize(static_cast<std::size_t>(length), ' ');
    int p = 1;
    for (;;) {
        Display(ctx, field, p);
        WaitKey(ctx);
        const std::string& key = ctx.keyIn;
        if (key == st.escKey || key == st.upKey || key == st.downKey) return;
        if (key == "+" || key == st.enterKey) {
            ctx.keyIn = st.enterKey;
            return;
        }
        // A field without positions takes only the ending keys.
        if (length == 0) continue;
        if (MoveOrChange(ctx, length, p) || !IsTypedCharacter(ctx)) continue;
        if (field.type == field_type::kYesNo || field.type == field_type::kDate ||
            field.type == field_type::kUpperText) {
            FoldUpper(ctx);
        }
        if (field.type == field_type::kDate) {
            if (auto word = DateWord(key[0])) {
                ctx.workText = std::string(*word);
                ctx.workText.resize(static_cast<std::size_t>(length), ' ');
                return;
            }
        }
        std::optional<char> stored = Stored(key[0], field.type, field.decimals);
        if (!stored) continue;
        ctx.workText[static_cast<std::size_t>(p - 1)] = *stored;
        if (++p <= length) continue;
        if (st.autoAdvance == "Y") {
            PrintClipped(ctx, field.row, field.column, ctx.workText);
            ctx.keyIn = std::string(1, *stored);
            return;
        }
        // Without AutoAdvance the edit position stays on the last place, which later typing
        // overwrites.
        p = length;
    }
}

}  // namespace kestrel
