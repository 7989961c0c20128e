/*
 * Drives the diskette-change prompt and the error trap with scripted keys and compares what they
 * leave on the screen, in the key queue and in the open files. The fixture starts with data and
 * programs both on drive A and the contact file open, the state in which the prompt acts. Since
 * ctx.swap carries over between calls, the order of prompts inside a test matters.
 */
#include "shared/disk_swap.hpp"

#include <gtest/gtest.h>

#include "support/logbook_fixture.hpp"

namespace kestrel {
namespace {

class DiskSwap : public testing::RoutineTest {
protected:
    DiskSwap() {
        ctx.st.dataPath = "A:";
        ctx.st.programPath = "A:";
        ctx.st.fileSelector = kContactFile;
        OpenDataFile(ctx);
    }

    // Runs the prompt answered by Enter; gives the prompt line to its last character.
    std::string Prompt() {
        harness.keys.Press("{Enter}");
        DiskSwapPrompt(ctx);
        EXPECT_TRUE(harness.keys.Empty());
        std::string line = harness.Row(25);
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }
};

TEST_F(DiskSwap, AsksForTheDataDisketteFirstAndForTheProgramDisketteEveryLaterTime) {
    EXPECT_EQ(Prompt(), "Insert  DATA  diskette into Drive A, press  ENTER");
    // Column 8, six wide, covers DATA (columns 9 to 12) and one blank on either side.
    EXPECT_TRUE(harness.InColours(25, 8, 6, 0, 7)) << "the diskette name is highlighted";
    EXPECT_FALSE(IsFileOpen(ctx, kContactFile)) << "every file is closed";
    EXPECT_EQ(harness.suite->Screen().BellCount(), 1);
    EXPECT_EQ(Prompt(), "Insert  PROGRAM  diskette into Drive A, press  ENTER");
    EXPECT_EQ(Prompt(), "Insert  PROGRAM  diskette into Drive A, press  ENTER");
}

TEST_F(DiskSwap, AProgramOnTheCountyFileAsksForTheCountyDataDiskette) {
    ctx.swap.disketteName = std::string(kCountyDiskette);
    EXPECT_EQ(Prompt(), "Insert  COUNTY DATA  diskette into Drive A, press  ENTER");
    EXPECT_EQ(Prompt().substr(0, 17), "Insert  PROGRAM  ");
}

TEST_F(DiskSwap, KeysTypedAheadDoNotAnswerThePrompt) {
    // The 15 letters must be thrown away, or one of them could end the wait and leave the Enter of
    // Prompt() unread.
    harness.keys.TypeAhead("abcdefghijklmno");
    EXPECT_EQ(Prompt().substr(0, 14), "Insert  DATA  ");
}

TEST_F(DiskSwap, NothingHappensUnlessDataAndProgramsAreBothOnDriveA) {
    for (const char* programPath : {"B:", ""}) {
        ctx.st.programPath = programPath;
        harness.keys.TypeAhead("x");
        DiskSwapPrompt(ctx);
        EXPECT_TRUE(IsFileOpen(ctx, kContactFile));
        EXPECT_FALSE(harness.keys.Empty()) << "no key was read";
        EXPECT_EQ(harness.Row(25), std::string(80, ' '));
        EXPECT_EQ(ctx.swap.state, 0);
        // Takes the x back out; left there, it would hide a key read by mistake in the next turn.
        harness.keys.WaitKey();
    }
}

TEST_F(DiskSwap, TheErrorTrapNamesThePlaceClosesEveryFileAndEndsTheRun) {
    ctx.screen.MoveCursor(10, 30);
    const Transfer transfer = ErrorTrap(ctx, error_place::kMailingLabel);
    EXPECT_EQ(transfer.kind, Transfer::Kind::EndRun);
    EXPECT_EQ(transfer.exitStatus, exit_status::kErrorTrap);
    // The cursor stood at column 30 of row 10, so the message begins on a fresh line.
    EXPECT_EQ(harness.Text(11, 1, 11), "ERL = 610  ");
    EXPECT_FALSE(IsFileOpen(ctx, kContactFile));
}

}  // namespace
}  // namespace kestrel
