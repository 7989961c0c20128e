#include "sort/kwrank0.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_error.hpp"
#include "shared/data_files.hpp"
#include "shared/read_only.hpp"
#include "shared/screen.hpp"

namespace kestrel {

namespace {

constexpr int kDxccFile = 6;  // no data file of the suite has this number

// What the question calls a file and the order its index gives.
struct QuestionTexts {
    std::string_view subject;
    std::string_view order;
};

// Only the files with question texts are offered: the others have no index to rebuild.
std::optional<QuestionTexts> TextsOf(int file) {
    switch (file) {
        case kContactFile:
            return QuestionTexts{" QSO Info ", " Station Call "};
        case kCountyFile:
            return QuestionTexts{" County ", " State/County/Band "};
        case kDxccFile:
            return QuestionTexts{" DXCC ", " Country/Band "};
        default:
            return std::nullopt;
    }
}

// Whether the file has records to sort besides its first one.
bool HoldsRecordsToSort(const SharedState& st, int file) {
    return file >= 0 && file < kFileSlots && st.recordCount[static_cast<std::size_t>(file)] >= 2;
}

Answer Ask(Context& ctx, const QuestionTexts& texts) {
    std::string_view label = ctx.st.sortMode == kSortModeSortFile ? "SF" : "SK";
    return AskOnLastLine(
        ctx, " " + std::string(label) + " ",
        " " + std::string(texts.subject) + " by " + std::string(texts.order) + "  ");
}

// A read-only logbook cannot have an index rebuilt: the operator is told why, and a key leads
// back to the menu.
Transfer RefuseReadOnly(Context& ctx, const FileError& refused) {
    const std::string why = refused.what();
    Bell(ctx);
    PrintLinesUpTo(ctx, 25,
                   FoldUpperText(why.substr(0, 1)) + why.substr(1) +
                       ": no index is rebuilt.  Press a key for the menu.");
    WaitKey(ctx);
    ctx.st.actionCode = action_code::kNothing;
    return HandOver(ctx.st, "kwhub");
}

}  // namespace

Transfer Kwrank0Main(Context& ctx) {
    SharedState& st = ctx.st;
    int file = 1;
    if (st.actionCode == action_code::kSortFileEntry) {
        if (std::optional<FileError> refused = ReadOnlyRefusal(ctx))
            return RefuseReadOnly(ctx, *refused);
        st.actionCode = action_code::kSortPass;
    } else {
        file = std::max(st.keyFileSelector + 1, 0);
    }
    const int highest = std::min<int>(st.highestFileNumber, kFileSlots - 1);
    for (; file <= highest; ++file) {
        st.keyFileSelector = static_cast<std::int16_t>(file);
        st.fileSelector = st.keyFileSelector;
        auto texts = TextsOf(file);
        if (!texts || !HoldsRecordsToSort(st, file)) continue;
        // A rebuild given up on sets action code 0: no further question.
        if (st.actionCode == action_code::kNothing) break;
        const Answer answer = Ask(ctx, *texts);
        if (answer == Answer::Esc) break;
        if (answer == Answer::Yes) {
            return HandOver(st, st.sortMode == kSortModeSortFile ? "kwrank5" : "kwrank4");
        }
    }
    st.actionCode = action_code::kNothing;
    return HandOver(st, "kwhub");
}

}  // namespace kestrel
