/*
 * Reads a menu choice of at most two characters, key by key, echoing each at the cursor.
 * TypeChoice returns from several places with the highlight possibly still on, so ReadChoice wraps
 * it and restores the normal colours on every path.
 */
#include "menu/choice_input.hpp"

#include "shared/screen.hpp"

namespace kestrel {

namespace {

// Keys of codes 241 to 250 end the input with a blank choice.
bool EndsInputBlank(const std::string& key) {
    if (key.size() != 1) return false;
    // A plain char may be signed, and codes 241 to 250 would then compare as negative numbers.
    unsigned code = static_cast<unsigned char>(key[0]);
    return code >= 241 && code <= 250;
}

std::string TypeChoice(Context& ctx) {
    const int fieldRow = ctx.screen.CursorRow();
    const int fieldColumn = ctx.screen.CursorColumn();
    std::string typed;
    for (;;) {
        WaitKey(ctx);
        if (EndsInputBlank(ctx.keyIn) || ctx.keyIn == ctx.st.escKey)
            return std::string(kBlankChoice);
        if (ctx.keyIn == ctx.st.backspaceKey) {
            if (!typed.empty()) {
                CursorBack(ctx);
                Print(ctx, " ");
                CursorBack(ctx);
                typed.pop_back();
            }
            continue;
        }
        if (ctx.keyIn == ctx.st.enterKey) return typed.empty() ? std::string(kBlankChoice) : typed;
        // String order, as bytes: this also drops every extended key, whose text starts with 0.
        if (ctx.keyIn < ctx.st.lowestTyped || ctx.keyIn > ctx.st.highestTyped) continue;
        FoldUpper(ctx);
        // Also true once Backspace has emptied the field: both places are highlighted again and
        // the cursor returns to the first.
        if (typed.empty()) {
            UseHighlight(ctx);
            Print(ctx, "  ");
            MoveCursor(ctx, fieldRow, fieldColumn);
        }
        typed += ctx.keyIn;
        Print(ctx, ctx.keyIn);
        if (typed.size() == 2) return typed;
    }
}

}  // namespace

std::string ReadChoice(Context& ctx) {
    std::string choice = TypeChoice(ctx);
    UseNormal(ctx);
    return choice;
}

}  // namespace kestrel
