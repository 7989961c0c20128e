#include "startup/kwstart.hpp"

#include <chrono>

#include "engine/start_values.hpp"
#include "shared/screen.hpp"
#include "startup/help_screens.hpp"

namespace kestrel {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kGroupPause{500};

// The title and the notice lines in groups, with a pause after each group and one more at the
// end. A key typed during a pause ends it and the pauses after it: an operator who knows the
// screen passes it at once. The key is not otherwise used.
void ShowOpeningScreen(Context& ctx) {
    bool passed = false;
    auto pause = [&] {
        if (!passed) passed = PauseUntilKey(ctx, kGroupPause);
    };
    Bell(ctx);
    ClearScreen(ctx);
    PrintHighlighted(ctx, " XQ0Z's Logbook ");
    PrintAt(ctx, 1, 70, "06-01-89");
    PrintAt(ctx, 4, 10, "A logbook for the licensed amateur-radio operator.");
    PrintAt(ctx, 6, 10, "Every contact is kept in call-district order, with its QSL cards");
    PrintAt(ctx, 7, 10, "sent and received, its labels and the totals by state and country.");
    pause();
    PrintAt(ctx, 10, 10, "Start it from the folder that holds your logbook; a new folder");
    PrintAt(ctx, 11, 10, "gets a new, empty logbook.");
    pause();
    PrintAt(ctx, 14, 10, "The help screens that follow explain every command of the logbook");
    PrintAt(ctx, 15, 10, "and of the main menu.");
    pause();
    pause();
}

// The prompt on line 25 below the opening and help screens; the key is left in KeyIn.
void AskToGoOn(Context& ctx, std::string_view onEnter, std::string_view onEsc) {
    ClearLine(ctx, 25);
    Print(ctx, "Press ");
    PrintHighlighted(ctx, " ENTER ");
    Print(ctx, onEnter);
    PrintHighlighted(ctx, " ESC ");
    Print(ctx, onEsc);
    WaitKeyUpper(ctx);
}

// The help sequence: the opening screen on a cold start, the ten help screens and the end
// prompt, with Up stepping back.
void RunHelpSequence(Context& ctx) {
    for (;;) {
        if (ctx.st.actionCode == action_code::kNothing) {
            ShowOpeningScreen(ctx);
            AskToGoOn(ctx, " to view help screens,  press ", " to skip ");
            if (ctx.keyIn == ctx.st.escKey) return;
        }
        int screen = 1;
        while (screen >= 1) {
            ShowHelpScreen(ctx, screen);
            AskToGoOn(ctx, " to continue,           press ", " to skip rest of messages ");
            if (ctx.keyIn == ctx.st.escKey) return;
            if (ctx.keyIn == ctx.st.upKey) {
                --screen;
                continue;
            }
            if (screen < kHelpScreenCount) {
                ++screen;
                continue;
            }
            ClearLine(ctx, 25);
            Bell(ctx);
            Print(ctx, "End of messages, Press ");
            PrintHighlighted(ctx, " ENTER ");
            Print(ctx, " to run ");
            PrintHighlighted(ctx, " XQ0Z's Logbook ");
            Print(ctx, " else press ");
            PrintHighlighted(ctx, " \x18 ");
            WaitKeyUpper(ctx);
            if (ctx.keyIn != ctx.st.upKey) return;
            screen = kHelpScreenCount - 1;
        }
    }
}

}  // namespace

Transfer KwstartMain(Context& ctx) {
    if (IsColdStart(ctx.st)) {
        SetStartValues(ctx.st);
        ReadPathFile(ctx);
    }
    RunHelpSequence(ctx);
    ClearLine(ctx, 25);
    Print(ctx, std::string(30, ' '));
    PrintHighlighted(ctx, " .... OK .... ");
    return HandOver(ctx.st, "kwdesk");
}

}  // namespace kestrel
