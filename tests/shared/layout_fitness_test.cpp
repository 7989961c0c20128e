/*
 * Each case writes a screen layout as text, loads it into the shared context and checks it against
 * the record positions a program relies on. Misfit does these steps in that order, because
 * LayoutMisfit judges the layout last loaded into ctx, not the file. It yields nullopt for a
 * layout that serves and otherwise the reason as text. RequireLayout raises that same reason as
 * RunStopped, with the program and file named in front.
 */
#include "shared/layout_fitness.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/exit_status.hpp"
#include "platform/file_error.hpp"
#include "shared/screen_layout.hpp"
#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

// A field with its call at 27-40, editable, and a mark at 254 that may be left out.
constexpr FieldNeed kNeeds[] = {
    {1, "Call", {27, 14}, true},
    {3, "Mark", {254, 1}, false, false},
};

const std::string kCall = " 27  14  12  0  0  1  1  1  4  2  14 \"Station Worked\"\r\n";
// Needed fields are matched by their place in the file. kNeeds asks nothing of field 2, but
// without this line kMark would be field 2 and not 3.
const std::string kName = " 132  30  4  0  0  1  1  1  9  2  14 \"Name\"\r\n";
const std::string kMark = " 254  1  12  0  0  1  1  1  15  2  14 \"QSL Sent\"\r\n";

// Layouts are read under the program path, drive A.
class LayoutFitness : public testing::RoutineTest {
protected:
    // The base is built before the members, so harness already has its folder when programs is
    // pointed at drive-A inside it.
    LayoutFitness() : RoutineTest("A"), programs(harness.folder.Path() / "drive-A") {
        ctx.st.fileSelector = 1;
        ctx.st.programPath = "A:";
    }

    std::optional<std::string> Misfit(const std::string& text) {
        programs.Write("HAMFILE.B01", text);
        LoadLayout(ctx);
        return LayoutMisfit(ctx, kNeeds);
    }

    testing::LogbookFixture programs;
};

TEST_F(LayoutFitness, ALayoutServesWhenEveryNeededFieldLiesWhereTheProgramReadsIt) {
    EXPECT_EQ(Misfit(kCall + kName + kMark), std::nullopt);
    EXPECT_EQ(Misfit(kCall + kName), std::nullopt) << "a field that may be left out";
    EXPECT_EQ(Misfit(kCall), std::nullopt);
}

TEST_F(LayoutFitness, EachWayAFieldCanFailIsNamed) {
    const std::string placed =
        "field 1 (Call) must be a field of record positions 27 to 40 that fits on the screen";
    // From the row that is not editable to the one cut to 3, a single number differs from kCall,
    // so the message can be traced to it. A start of 250 with 14 bytes would end at 263. In the
    // last row the mark may be left out, yet once present at 200 it is still held to 254.
    struct Case {
        std::string text;
        std::string misfit;
    } cases[] = {
        {"", "it holds no field: it is missing, empty or not a layout file"},
        {"this is not a layout\r\n",
         "it holds no field: it is missing, empty or not a layout file"},
        {" 27  14  12  0  0  1\r\n",
         "it holds no field: it is missing, empty or not a layout file"},
        {" 27  14  12  0  0  1  1  0  4  2  14 \"Station Worked\"\r\n",
         "field 1 (Call) must be editable"},
        {" 28  14  12  0  0  1  1  1  4  2  14 \"Station Worked\"\r\n", placed},
        {" 27  13  12  0  0  1  1  1  4  2  14 \"Station Worked\"\r\n", placed},
        {" 27  14  1  0  0  1  1  1  4  2  14 \"Station Worked\"\r\n", placed},    // 2 bytes
        {" 27  14  20  0  0  1  1  1  4  2  14 \"Station Worked\"\r\n", placed},   // a label
        {" 250  14  12  0  0  1  1  1  4  2  14 \"Station Worked\"\r\n", placed},  // off the record
        {" 27  14  12  0  0  1  1  1  26  2  14 \"Station Worked\"\r\n", placed},  // below line 25
        {" 27  14  12  0  0  1  1  1  4  70  14 \"Station Worked\"\r\n", placed},  // past column 80
        {" 27  14  12  0  0  1  1  1  4  60  14 \"Station Worked\"\r\n", placed},  // cut to 3
        {kCall + kName + " 200  1  12  0  0  1  1  1  15  2  14 \"QSL Sent\"\r\n",
         "field 3 (Mark) must be a field of record positions 254 to 254 that fits on the screen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Misfit(c.text), c.misfit) << c.text;

    // A separate need is used because kNeeds requires only field 1, and a file without that holds
    // no field at all. Leaving out the last member of FieldNeed makes the field required.
    programs.Write("HAMFILE.B01", kCall);
    LoadLayout(ctx);
    const FieldNeed second[] = {{2, "Name", {132, 30}}};
    EXPECT_EQ(LayoutMisfit(ctx, second), "it has no field 2 (Name)");
}

TEST_F(LayoutFitness, RequireLayoutEndsTheRunNamingTheProgramAndTheFile) {
    programs.Write("HAMFILE.B01", "");
    LoadLayout(ctx);
    // Caught by hand because both the message and the exit status of the one exception are
    // compared.
    try {
        RequireLayout(ctx, "kwtest", kNeeds);
        FAIL() << "the run goes on";
    } catch (const RunStopped& stopped) {
        EXPECT_EQ(std::string(stopped.what()),
                  "kwtest cannot use the screen layout " +
                      (harness.folder.Path() / "drive-A" / "HAMFILE.B01").string() +
                      ": it holds no field: it is missing, empty or not a layout file.");
        EXPECT_EQ(stopped.ExitStatus(), exit_status::kBadLayout);
    }
    programs.Write("HAMFILE.B01", kCall);
    LoadLayout(ctx);
    EXPECT_NO_THROW(RequireLayout(ctx, "kwtest", kNeeds));
}

}  // namespace
}  // namespace kestrel
