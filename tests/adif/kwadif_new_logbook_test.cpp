// kwadif import into a folder without a logbook: the logbook made as the first start of the
// logbook makes it, the QSOs in it, and the next start of the suite finding it whole; what makes
// nothing (a dry run, nothing new, a refusal) and what stays refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "adif/kwadif_status.hpp"
#include "adif/tool_logbook.hpp"
#include "adif/tool_report.hpp"
#include "kwadif_fixture.hpp"
#include "platform/exit_status.hpp"
#include "shared/call_key.hpp"
#include "support/file_size_limit.hpp"

namespace kestrel {
namespace {

namespace cr = contact_record;
namespace fs = std::filesystem;
using testing::KwadifTest;
using testing::SuiteHarness;
using testing::TempDir;

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> FilesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] =
            testing::LogbookFixture(folder).Read(entry.path().filename().string());
    return files;
}

// The owner's settings and the county file, which the first start reads and leaves empty
// behind; they are none of the logbook's files. Gives the rest.
std::map<std::string, std::string> WithoutReadOnlyFiles(std::map<std::string, std::string> files) {
    for (const char* name : {"KWOWNER.DAT", "hmcounty.DAT"}) {
        const auto it = files.find(name);
        if (it == files.end()) continue;
        EXPECT_EQ(it->second, "") << name;
        files.erase(it);
    }
    return files;
}

// Stations of distinct districts, so that key order is one order.
const char* const kCalls[] = {"W8XYZ", "K2ABC", "DL1ABC", "N0QQ"};

std::string FourQsos() {
    std::vector<std::string> records;
    for (const char* call : kCalls) {
        records.push_back("<CALL:" + std::to_string(std::string(call).size()) + ">" + call +
                          "<QSO_DATE:8>20250102<TIME_ON:4>1200<FREQ:6>14.074<MODE:3>FT8");
    }
    return testing::AdiText(records);
}

class KwadifNewLogbook : public KwadifTest {
protected:
    KwadifNewLogbook() { harness.clock.Set(clock.Today(), clock.Now()); }

    // The first start of the suite in the harness's folder: the opening screen skipped, the
    // owner's notice answered, the logbook left at once; then the run has ended.
    void FirstStart(const std::string& afterLeaving, const std::string& notices = "") {
        harness.keys.Press("{Esc}{Enter}" + notices + "{Esc}" + afterLeaving);
        EXPECT_EQ(harness.Run("kwstart"), 0);
        harness.NewProcess();
    }

    // An ADI file of the text beside the logbook's folder, under a name of its own.
    std::string Input(const std::string& text) {
        const std::string name = "in" + std::to_string(++inputCount_) + ".adi";
        testing::LogbookFixture(inputs.Path()).Write(name, text);
        return (inputs.Path() / name).string();
    }

    SuiteHarness harness;
    TempDir inputs;

private:
    int inputCount_ = 0;
};

// A contact file without its default record beside the key file and list of an earlier logbook.
void WriteLeftOvers(const fs::path& folder) {
    testing::LogbookFixture earlier(folder);
    earlier.Write("HCONTACT.DAT", "");
    earlier.Write("HCONTACT.KEY", std::string(60 * 13, '7'));
    earlier.WriteDeletedList(60, {12, 40});
}

// The contact file with its default record dated today and marked NN, the key file's header and
// the deleted-entry list: byte for byte what kwdesk leaves on its first start, in an empty
// folder and in one an earlier logbook left files in, which both set aside and tell of.
TEST_F(KwadifNewLogbook, TheLogbookMadeIsTheOneTheFirstStartMakes) {
    harness.Probe("kwrank5");
    for (bool leftOvers : {false, true}) {
        const TempDir made;
        if (leftOvers) {
            WriteLeftOvers(made.Path());
            WriteLeftOvers(harness.folder.Path());
        }
        FirstStart("", leftOvers ? "{Enter}" : "");
        std::ostringstream err;
        {
            ToolSession session({made.Path(), {}, SuiteHarness::LayoutDirectory()}, clock);
            ToolReport report(err, false);
            ASSERT_EQ(OpenLogbook(session, report, NoLogbook::kAccept), 0u);
            EXPECT_EQ(FilesOf(made.Path()).size(), leftOvers ? 3u : 0u) << "nothing made yet";
            EXPECT_EQ(MakeLogbook(session, report), 1u);
        }
        const std::map<std::string, std::string> files = FilesOf(made.Path());
        EXPECT_EQ(files, WithoutReadOnlyFiles(FilesOf(harness.folder.Path()))) << leftOvers;
        if (leftOvers) {
            EXPECT_EQ(files.at("HCONTACT.KEY.kestrel-set-aside"), std::string(60 * 13, '7'));
            EXPECT_EQ(files.at("QXDELF01.DAT.kestrel-set-aside").size(), 4u * 8u);
            EXPECT_EQ(err.str(),
                      "kwadif: HCONTACT.KEY held part of an earlier logbook: it is kept as "
                      "HCONTACT.KEY.kestrel-set-aside.\n"
                      "kwadif: QXDELF01.DAT held part of an earlier logbook: it is kept as "
                      "QXDELF01.DAT.kestrel-set-aside.\n");
        }
        EXPECT_EQ(FieldText(files.at("HCONTACT.DAT"), cr::kQslMarks), "NN");
        EXPECT_EQ(FieldText(files.at("HCONTACT.DAT"), cr::kDate), "06-01-25");
        EXPECT_EQ(files.at("HCONTACT.KEY"), std::string(13, '\0'));
    }
}

// The import into a new logbook leaves what the first start and the same import leave, and
// tells of the logbook it made.
TEST_F(KwadifNewLogbook, AnImportMakesTheLogbookAndHoldsTheQsosAsAfterAFirstStart) {
    FirstStart("QU");
    const std::string file = Input(testing::ManyQsos(30));
    EXPECT_EQ(RunIn(harness.folder.Path(), {"import", file}).status, kwadif_status::kDone);

    const testing::KwadifRun run = Run({"import", file});
    EXPECT_EQ(run.status, kwadif_status::kDone) << run.err;
    EXPECT_NE(run.err.find("kwadif: a new logbook was made in " + folder.Path().string() + ".\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("kwadif: 30 QSOs imported into the logbook"), std::string::npos);
    EXPECT_EQ(Contacts().size(), 30u);
    EXPECT_EQ(FilesOf(folder.Path()), WithoutReadOnlyFiles(FilesOf(harness.folder.Path())));
}

// A disk that fills during the import leaves the new logbook as it was made, without a QSO, and
// both are told.
TEST_F(KwadifNewLogbook, AnImportThatFailsLeavesTheNewLogbookWithoutQsos) {
    const std::string file = Input(testing::ManyQsos(30));
    testing::KwadifRun run;
    {
        const testing::FileSizeLimit disk(4 * cr::kLength);
        run = Run({"import", file});
    }
    EXPECT_EQ(run.status, exit_status::kFileError) << run.err;
    const std::size_t made = run.err.find("kwadif: a new logbook was made in ");
    const std::size_t failed = run.err.find("; nothing was imported.\n");
    EXPECT_NE(made, std::string::npos) << run.err;
    EXPECT_NE(failed, std::string::npos) << run.err;
    EXPECT_LT(made, failed);
    EXPECT_EQ(files.Read("HCONTACT.DAT").size(), cr::kLength);
    EXPECT_EQ(FieldText(files.Read("HCONTACT.DAT"), cr::kQslMarks), "NN");
    EXPECT_EQ(Run({"import", file}).status, kwadif_status::kDone) << "the next try goes in";
    EXPECT_EQ(Contacts().size(), 30u);
}

// The next start of the suite opens the logbook kwadif made as one of its own: no rebuild, the
// contacts stepped through in key order, and leaving goes to the menu.
TEST_F(KwadifNewLogbook, TheNextStartOfTheSuiteOpensItWithItsContactsInKeyOrder) {
    const testing::KwadifRun run = RunIn(harness.folder.Path(), {"import", Input(FourQsos())});
    ASSERT_EQ(run.status, kwadif_status::kDone) << run.err;
    harness.Probe("kwhub");
    harness.keys.Press("{Esc}{Enter}{Down}{Down}{Down}{Down}{Esc}");
    EXPECT_EQ(harness.Run("kwstart"), 0);
    EXPECT_EQ(harness.suite->Started(), (std::vector<std::string>{"kwstart", "kwdesk", "kwhub"}));
    EXPECT_EQ(harness.Probed("kwhub").handOffText, "") << "not a new logbook";

    std::vector<std::string> byKey(std::begin(kCalls), std::end(kCalls));
    std::stable_sort(byKey.begin(), byKey.end(), [](const std::string& a, const std::string& b) {
        return CallKey(a, false) < CallKey(b, false);
    });
    const std::vector<std::string>& screens = harness.keys.ScreensAtWaits();
    ASSERT_EQ(screens.size(), 7u) << "help, the owner's notice, the default record, four contacts";
    std::vector<std::string> shown;
    for (std::size_t wait = 3; wait < screens.size(); ++wait) {
        std::string call = screens[wait].substr(3 * 81 + 18, 14);
        shown.push_back(call.substr(0, call.find(' ')));
    }
    EXPECT_EQ(shown, byKey);
    EXPECT_FALSE(fs::exists(harness.folder.Path() / "kestrel-rebuild"));
}

// What makes no logbook leaves the folder as it was; a folder that is not there, and an export
// from a folder without a logbook, stay refused.
TEST_F(KwadifNewLogbook, WhatMakesNothing) {
    const TempDir noLayouts;
    const std::string folderName = folder.Path().string();
    const struct {
        std::vector<std::string> args;
        int status;
        std::string says;
        fs::path layouts = SuiteHarness::LayoutDirectory();
    } cases[] = {
        {{"import", "--dry-run", Input(testing::ManyQsos(20))},
         kwadif_status::kDone,
         "kwadif: dry run: a new logbook would be made in " + folderName +
             " and 20 QSOs imported into it; nothing was written."},
        {{"import", Input(testing::AdiText({"<QSO_DATE:8>20250102<TIME_ON:4>1200"}))},
         kwadif_status::kChanged,
         "kwadif: no new QSOs; no logbook was made in " + folderName + "."},
        {{"import", Input(testing::ManyQsos(3))},
         exit_status::kBadLayout,
         "kwadif cannot use the screen layout",
         noLayouts.Path()},
        {{"import", "--logbook", (folder.Path() / "nowhere").string(), Input(FourQsos())},
         kwadif_status::kUsage,
         "There is no folder " + (folder.Path() / "nowhere").string() + "."},
        {{"export"},
         kwadif_status::kUsage,
         "There is no logbook in " + folderName +
             " (HCONTACT.DAT is missing): start Kestrel "
             "there once, or import an ADI file into it, to make one."},
    };
    for (const auto& c : cases) {
        const testing::KwadifRun run = RunIn(folder.Path(), c.args, c.layouts);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(FilesOf(folder.Path()).empty()) << c.says;
    }
}

}  // namespace
}  // namespace kestrel
