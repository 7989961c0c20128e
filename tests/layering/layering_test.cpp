// The layers of src/ as the build stacks them: platform < shared < the engines (engine, and rig
// beside it) < the folders of programs and of tools < suite. A file may include from its own
// folder and from the layers below its own; the two layers of engines never from each other, and
// a folder of programs or a tool never from another folder of programs or tool, so that each
// stands on the routine library and the engines alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

enum class Layer { kPlatform, kShared, kEngines, kPrograms, kSuite };

Layer LayerOf(const std::string& folder) {
    if (folder == "platform") return Layer::kPlatform;
    if (folder == "shared") return Layer::kShared;
    if (folder == "engine" || folder == "rig") return Layer::kEngines;
    if (folder == "suite") return Layer::kSuite;
    return Layer::kPrograms;  // a folder of programs, or a tool's (adif)
}

// Why a file of folder `from` of the tree src may not include a header of folder `to`; empty
// when it may.
std::string Refusal(const fs::path& src, const std::string& from, const std::string& to) {
    if (from == to) return "";
    if (!fs::is_directory(src / to)) return "not a folder of src/";
    if (LayerOf(to) > LayerOf(from)) return "a layer above";
    if (LayerOf(from) == Layer::kEngines && LayerOf(to) == Layer::kEngines)
        return "the other layer of engines";
    if (LayerOf(from) == Layer::kPrograms && LayerOf(to) == Layer::kPrograms)
        return "another folder of programs";
    return "";
}

std::string Refusal(const std::string& from, const std::string& to) {
    return Refusal(fs::path(KESTREL_SOURCE_DIR) / "src", from, to);
}

struct Include {
    std::string file;  // relative to src/
    std::string folder;
    std::string header;
};

// Every quoted include of the files of the tree src, by the folder it names.
std::vector<Include> IncludesOf(const fs::path& src) {
    static const std::regex include(R"(^\s*#\s*include\s*"(([^"/]*)/)?([^"]*)\")");
    std::vector<Include> found;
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

// "file includes folder/header: why" for each include of the tree src that its layer may not
// make.
std::vector<std::string> LayeringFaults(const fs::path& src) {
    std::vector<std::string> faults;
    for (const Include& include : IncludesOf(src)) {
        std::string from = fs::path(include.file).begin()->string();
        std::string refusal = include.folder.empty() ? "an include without its folder"
                                                     : Refusal(src, from, include.folder);
        if (!refusal.empty()) {
            faults.push_back(include.file + " includes " + include.folder + "/" + include.header +
                             ": " + refusal);
        }
    }
    return faults;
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
        {"adif", "sort", false},        {"adif", "shared", true},      {"sort", "adif", false},
        {"logbook", "adif", false},     {"adif", "suite", false},      {"suite", "adif", true},
        {"adif", "engine", true},       {"engine", "shared", true},    {"shared", "engine", false},
        {"suite", "engine", true},      {"engine", "sort", false},     {"engine", "suite", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
}

// A copy of the shape of src/ (every layer with a file that includes only its own folder), into
// which one include is planted.
class LayeringPlantedInclude : public ::testing::Test {
protected:
    void SetUp() override {
        // One tree per process: runs of the tests side by side must not share it.
        src_ = fs::path(::testing::TempDir()) / ("layering_src." + std::to_string(getpid()));
        fs::remove_all(src_);
        for (const char* folder : {"platform", "shared", "engine", "rig", "logbook", "menu", "sort",
                                   "startup", "adif", "suite"}) {
            fs::create_directories(src_ / folder);
            std::ofstream(src_ / folder / "own.cpp")
                << "#include \"" << folder << "/own.hpp\"\n#include <string>\n";
        }
    }
    void TearDown() override { fs::remove_all(src_); }

    std::vector<std::string> FaultsWith(const std::string& from, const std::string& include) {
        const fs::path planted = src_ / from / "planted.cpp";
        std::ofstream(planted) << "#include \"" << include << "\"\n";
        std::vector<std::string> faults = LayeringFaults(src_);
        fs::remove(planted);
        return faults;
    }

    fs::path src_;
};

TEST_F(LayeringPlantedInclude, IsRefusedWhereItCrossesAFolderOfProgramsOrClimbsALayer) {
    struct Case {
        const char* from;
        const char* include;
        bool refused;
    } cases[] = {
        {"logbook", "menu/kwhub.hpp", true},           // one folder of programs from another
        {"sort", "logbook/entry_form.hpp", true},      //
        {"adif", "logbook/logbook_files.hpp", true},   // a folder of programs from the tool
        {"adif", "startup/kwstart.hpp", true},         //
        {"logbook", "adif/adif_reader.hpp", true},     // the tool from a folder of programs
        {"engine", "sort/kwrank2.hpp", true},          // any folder of programs from the engines
        {"engine", "logbook/logbook.hpp", true},       //
        {"engine", "adif/tool_logbook.hpp", true},     //
        {"engine", "suite/programs.hpp", true},        //
        {"engine", "rig/rig.hpp", true},               // the layers of engines from each other
        {"rig", "engine/file_sort.hpp", true},         //
        {"shared", "engine/file_sort.hpp", true},      // the engines from the routine library
        {"platform", "shared/context.hpp", true},      //
        {"engine", "nowhere/header.hpp", true},        // not a folder of src/
        {"engine", "new_logbook.hpp", true},           // no folder
        {"logbook", "engine/new_logbook.hpp", false},  // the engines from a folder of programs
        {"adif", "engine/new_logbook.hpp", false},     // ... from the tool
        {"sort", "rig/rig.hpp", false},                //
        {"engine", "shared/key_index.hpp", false},     // the routine library from the engines
        {"rig", "platform/clock.hpp", false},          //
        {"suite", "adif/kwadif_command.hpp", false},   // anything from the runner
        {"suite", "engine/start_values.hpp", false},   //
    };
    EXPECT_EQ(LayeringFaults(src_), std::vector<std::string>{});
    for (const Case& c : cases) {
        std::vector<std::string> faults = FaultsWith(c.from, c.include);
        EXPECT_EQ(faults.size(), c.refused ? 1u : 0u)
            << c.from << " includes " << c.include << (faults.empty() ? "" : ": " + faults[0]);
    }
}

TEST(Layering, EveryFileOfSrcIncludesOnlyWhatItsLayerMay) {
    const fs::path src = fs::path(KESTREL_SOURCE_DIR) / "src";
    ASSERT_GT(IncludesOf(src).size(), 100u) << "the sources were not found";
    EXPECT_EQ(LayeringFaults(src), std::vector<std::string>{});
}

}  // namespace
}  // namespace kestrel
