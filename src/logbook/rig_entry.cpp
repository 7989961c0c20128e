#include "logbook/rig_entry.hpp"

#include <optional>
#include <string>

#include "platform/rig_setting.hpp"
#include "rig/rig_values.hpp"
#include "rig/rigctld.hpp"
#include "shared/field_convert.hpp"
#include "shared/record_layout.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

// The rig's place on row 3, beside "Last QSO : " and below the date and mode column.
constexpr int kRigRow = 3;
constexpr int kRigColumn = 37;
constexpr int kRigWidth = 40;
constexpr int kShownDecimals = 3;

void Tell(Context& ctx, const std::string& text) {
    ClearLine(ctx, 25);
    Bell(ctx);
    PrintClipped(ctx, 25, 1, text);
}

void ShowOnRow3(Context& ctx, const std::optional<RigReading>& reading) {
    std::string text = "Rig   : ";
    if (reading) {
        std::string mhz = MegahertzText(reading->hertz, kShownDecimals);
        text +=
            std::string(mhz.size() < 8 ? 8 - mhz.size() : 0, ' ') + mhz + " MHz  " + reading->mode;
    } else {
        text += "not read";
    }
    PrintAt(ctx, kRigRow, kRigColumn, FittedText(text, kRigWidth));
}

// The rig's reading, also shown on row 3; nullopt when there is no rig or it cannot be read,
// which is told the first time since it was last read.
std::optional<RigReading> ReadRig(Context& ctx) {
    RigSetting* rig = ctx.platform.rig;
    if (rig == nullptr) return std::nullopt;
    RigAnswer answer = AskRig(*rig);
    ShowOnRow3(ctx, answer.reading);
    if (answer.reading) {
        // The trouble told is over: line 25 shows the form's hints again.
        if (rig->troubleTold) ShowQuestionHints(ctx);
        rig->troubleTold = false;
    } else if (!rig->troubleTold) {
        rig->troubleTold = true;
        Tell(ctx, RigTroubleText(*rig, answer));
    }
    return answer.reading;
}

bool Covers(const FieldEntry& field, FieldSpan span) {
    return field.position == span.position && field.length == span.length;
}

void TakeFrequency(Context& ctx, std::uint64_t hertz) {
    const std::string shown = MegahertzText(hertz, kShownDecimals) + " MHz";
    if (!InAmateurBand(hertz)) {
        Tell(ctx, "The rig is on " + shown + ", in no amateur band: it is not typed in.");
        return;
    }
    const std::string blank = ctx.workText;
    ctx.workText = MegahertzText(hertz, ctx.form.current.decimals);
    if (IsAccepted(CheckField(ctx))) return;
    ctx.workText = blank;
    Tell(ctx, "The rig's " + shown + " does not fit the frequency field: it is not typed in.");
}

void TakeMode(Context& ctx, const std::string& rigMode) {
    if (std::optional<std::string_view> mode = LogbookModeOf(rigMode)) {
        ctx.workText = *mode;
        return;
    }
    ClearLine(ctx, 25);
    PrintClipped(ctx, 25, 1, "The rig is on " + rigMode + ": type the mode.");
}

}  // namespace

void ShowRigReading(Context& ctx) {
    ReadRig(ctx);
}

void BlankRigReading(Context& ctx) {
    if (ctx.platform.rig != nullptr) BlankAt(ctx, kRigRow, kRigColumn, kRigWidth);
}

void FillFromRig(Context& ctx, std::string_view entered) {
    const FieldEntry& field = ctx.form.current;
    const bool frequency = Covers(field, contact_record::kFrequency);
    const bool mode = Covers(field, contact_record::kMode);
    if (!frequency && !mode) return;
    if (ctx.platform.rig == nullptr || ctx.st.modeLetter != mode_letter::kAdd) return;
    if (ctx.keyIn == ctx.st.upKey || ctx.keyIn == ctx.st.downKey) return;
    if (!IsBlankText(entered)) return;
    // A field the rig cannot fill stays blank, as the operator left it.
    ctx.workText = entered;
    std::optional<RigReading> reading = ReadRig(ctx);
    if (!reading) return;
    if (frequency) {
        TakeFrequency(ctx, reading->hertz);
    } else {
        TakeMode(ctx, reading->mode);
    }
}

}  // namespace kestrel
