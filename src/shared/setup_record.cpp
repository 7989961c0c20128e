#include "shared/setup_record.hpp"

#include <cmath>

#include "platform/number_text.hpp"
#include "shared/context.hpp"
#include "shared/data_files.hpp"
#include "shared/record_layout.hpp"

namespace kestrel {

std::string SetupStartRecord(int labelFirstLine) {
    using namespace setup_record;
    std::string record(kLength, ' ');
    for (auto [span, value] : {std::pair{kLabelHeight, 8},
                               {kLabelWidth, 33},
                               {kLabelFirstLine, labelFirstLine},
                               {kLabelMargin, 5},
                               {kHighlightFg, 0},
                               {kHighlightBg, 7},
                               {kNormalFg, 7},
                               {kNormalBg, 0},
                               {kBorder, 0}}) {
        PutField(record, span, DecimalText(value, span.length));
    }
    return record;
}

bool ReadSetupRecord(Context& ctx) {
    OpenDataFile(ctx, kSetupFile);
    if (FileLength(ctx, kSetupFile) < setup_record::kLength) return false;
    ReadRecord(ctx, kSetupFile, 1);
    ctx.st.setupCopy = RecordBuffer(ctx, kSetupFile);
    return true;
}

void TakeColours(SharedState& state, std::string_view setup) {
    auto colour = [setup](FieldSpan span) {
        return static_cast<std::int16_t>(std::lround(ReadNumber(FieldText(setup, span))));
    };
    state.highlightFg = colour(setup_record::kHighlightFg);
    state.highlightBg = colour(setup_record::kHighlightBg);
    state.normalFg = colour(setup_record::kNormalFg);
    state.normalBg = colour(setup_record::kNormalBg);
    state.border = colour(setup_record::kBorder);
    if (state.highlightFg == state.highlightBg || state.normalFg == state.normalBg) {
        state.highlightFg = 0;
        state.highlightBg = 7;
        state.normalFg = 7;
        state.normalBg = 0;
        state.border = 0;
    }
}

}  // namespace kestrel
