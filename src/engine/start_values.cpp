/*
 * Gives the shared state its starting values and takes the two drive paths from the path file.
 * ReadPathFile passes the first item of the file's first line to PathsFromItem, which has
 * DrivePath judge each character on its own. SetStartValues also clears both paths, so it has to
 * run before ReadPathFile.
 */
#include "engine/start_values.hpp"

#include "platform/drives.hpp"
#include "platform/keys.hpp"
#include "platform/text_items.hpp"

namespace kestrel {

void SetStartValues(SharedState& state) {
    state.fieldCount = 35;
    state.fileSelector = 14;
    state.highestFileNumber = 6;
    state.layoutBaseName = "HAMFILE.B";
    state.autoAdvance = "Y";
    state.recordWork = std::string(kRecordWorkLength, ' ');
    state.dataPath.clear();
    state.programPath.clear();
    state.highlightFg = 0;
    state.highlightBg = 7;
    state.normalFg = 7;
    state.normalBg = 0;
    state.escKey = keys::kEsc;
    state.upKey = keys::kUp;
    state.downKey = keys::kDown;
    state.leftKey = keys::kLeft;
    state.rightKey = keys::kRight;
    state.insertKey = keys::kInsert;
    state.deleteKey = keys::kDelete;
    state.endKey = keys::kEnd;
    state.ctrlEndKey = keys::kCtrlEnd;
    state.homeKey = keys::kHome;
    state.backspaceKey = keys::kBackspace;
    state.enterKey = keys::kEnter;
    state.blankKey = keys::kSpace;
    state.lowestTyped = "\x1c";
    state.highestTyped = "z";
    state.upKeyLabel = " SHIFT \x18  ";
    state.downKeyLabel = " SHIFT \x19  ";
    state.escKeyLabel = " ESC ";
}

namespace {

// The item "c" gives "C:" and an empty path, since index 1 is past its end; "bZ" gives "B:" and an
// empty path.
std::string DrivePath(std::string_view item, std::size_t index) {
    if (index >= item.size()) return "";
    char letter = item[index];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    if (letter < 'A' || letter > 'H') return "";
    return std::string(1, letter) + ":";
}

}  // namespace

std::pair<std::string, std::string> PathsFromItem(std::string_view item) {
    return {DrivePath(item, 0), DrivePath(item, 1)};
}

void ReadPathFile(Context& ctx) {
    // Cleared first, so that both early returns below leave the paths empty.
    ctx.st.dataPath.clear();
    ctx.st.programPath.clear();
    auto text = ReadTextFile(ctx.platform.drives.CurrentDirectoryFile("DATAPROG"));
    if (!text) return;
    std::string_view firstLine(*text);
    // Without a line break find_first_of gives npos, and substr then keeps the whole text.
    firstLine = firstLine.substr(0, firstLine.find_first_of("\r\n"));
    auto item = TextItemReader(firstLine).ReadString();
    if (!item) return;
    std::tie(ctx.st.dataPath, ctx.st.programPath) = PathsFromItem(*item);
}

}  // namespace kestrel
