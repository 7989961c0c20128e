// The layers of src/ as the build stacks them: platform < shared < rig < the folders of
// programs < the folders of tools < suite. A file may include from its own folder and from the
// layers below its own; a folder of programs never from another one, so each program group
// stands on the routine library (and the rig) alone. A tool (the ADIF interchange) may call the
// routines of the program folders (the index rebuild's), never another tool's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

constexpr int kProgramLayer = 3;
constexpr int kToolLayer = 4;

int LayerOf(const std::string& folder) {
    if (folder == "platform") return 0;
    if (folder == "shared") return 1;
    if (folder == "rig") return 2;
    if (folder == "adif") return kToolLayer;
    if (folder == "suite") return 5;
    return kProgramLayer;  // a folder of programs
}

// Why a file of folder `from` may not include a header of folder `to`; empty when it may.
std::string Refusal(const std::string& from, const std::string& to) {
    if (from == to) return "";
    if (!fs::is_directory(fs::path(KESTREL_SOURCE_DIR) / "src" / to)) return "not a folder of src/";
    if (LayerOf(to) > LayerOf(from)) return "a layer above";
    if (LayerOf(from) == kProgramLayer && LayerOf(to) == kProgramLayer)
        return "another folder of programs";
    if (LayerOf(from) == kToolLayer && LayerOf(to) == kToolLayer) return "another tool";
    return "";
}

struct Include {
    std::string file;  // relative to src/
    std::string folder;
    std::string header;
};

// Every quoted include of the files of src/, by the folder it names.
std::vector<Include> IncludesOfSrc() {
    static const std::regex include(R"(^\s*#\s*include\s*"(([^"/]*)/)?([^"]*)\")");
    std::vector<Include> found;
    const fs::path src = fs::path(KESTREL_SOURCE_DIR) / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (std::regex_search(line, match, include)) {
                found.push_back({fs::relative(entry.path(), src).string(), match[2], match[3]});
            }
        }
    }
    return found;
}

TEST(Layering, TheRuleLetsAFileIncludeItsOwnFolderAndTheLayersBelow) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        {"platform", "platform", true}, {"platform", "shared", false}, {"platform", "suite", false},
        {"shared", "platform", true},   {"shared", "logbook", false},  {"shared", "suite", false},
        {"logbook", "shared", true},    {"logbook", "platform", true}, {"logbook", "logbook", true},
        {"logbook", "menu", false},     {"menu", "startup", false},    {"logbook", "suite", false},
        {"suite", "logbook", true},     {"suite", "platform", true},   {"shared", "support", false},
        {"adif", "sort", true},         {"adif", "shared", true},      {"sort", "adif", false},
        {"logbook", "adif", false},     {"adif", "suite", false},      {"suite", "adif", true},
        {"rig", "shared", true},        {"rig", "platform", true},     {"rig", "logbook", false},
        {"shared", "rig", false},       {"logbook", "rig", true},      {"adif", "rig", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
}

TEST(Layering, EveryFileOfSrcIncludesOnlyWhatItsLayerMay) {
    std::vector<Include> includes = IncludesOfSrc();
    ASSERT_GT(includes.size(), 100u) << "the sources were not found";
    for (const Include& include : includes) {
        std::string from = fs::path(include.file).begin()->string();
        std::string refusal = include.folder.empty() ? "an include without its folder"
                                                     : Refusal(from, include.folder);
        EXPECT_EQ(refusal, "") << include.file << " includes " << include.folder << "/"
                               << include.header;
    }
}

}  // namespace
}  // namespace kestrel
