/*
 * Keeps the text of the help screens in one fixed table and draws a single screen on demand.
 * ShowHelpScreen picks the entry by its number, clears the screen, prints the heading and walks
 * down the body, one entry to a row, passing ordinary lines to PrintMarked, which turns the brace
 * marks into highlighted text. The texts are plain data, so their wording can change without
 * touching the drawing code as long as the marks are kept. Nothing here waits for a key: the
 * caller prompts and decides which screen comes next.
 */
#include "startup/help_screens.hpp"

#include <array>
#include <string_view>
#include <vector>

#include "shared/screen.hpp"

namespace kestrel {

namespace {

// One screen of the table. Its views point at string literals, which live as long as the program,
// so they stay valid after the table is built; a text put together at run time would need an owner
// elsewhere.
struct HelpScreen {
    // Goes straight to PrintHighlighted, so marks are not interpreted here; the blanks at both
    // ends are highlighted together with the words.
    std::string_view title;
    // Body lines from row 3; text between braces stands in the highlight colours. A line
    // that starts with "@" is a second, highlighted heading.
    std::vector<std::string_view> body;
};

// Gives the table in display order: entry 0 is help screen 1. The array has exactly
// kHelpScreenCount places, so an extra screen does not compile until that constant is raised,
// while a missing one compiles and leaves an empty screen at the end. The codes \x18 to \x1b in
// the texts are the arrow signs of code page 437. Keep a blank behind such an escape, because a
// hex escape takes in every hex digit that follows it.
const std::array<HelpScreen, kHelpScreenCount>& Screens() {
    // Built on the first call and kept until the program ends, so the reference given out stays
    // valid and the vectors are allocated once.
    static const std::array<HelpScreen, kHelpScreenCount> screens = {{
        {" CQ ENTRY MENU OPTIONS ",
         {
             "{ A }  adds a new contact (QSO) to the logbook.",
             "{ C }  changes the contact on the screen. A deleted record, one whose Station",
             "       Worked is blank, cannot be changed; the default record is the exception.",
             "{ D }  deletes the contact on the screen.",
             "{ F }  finds a contact by its Station Worked (call sign).",
             "{ G }  gets a record by its entry number; number 99999 gets the last record.",
             "",
             "{ \x18 } { \x19 }  show the previous or next contact in sorted order: the contacts",
             "       are sorted by call district. With Num Lock lit, hold Shift as well.",
             "",
             "The index behind that order should always be in order. If it is not, or if",
             "adding and changing contacts become slow, sort it with { SF } at the main menu.",
             "",
             "{ ESC }  exits the logbook. Always leave this way: leaving any other way (for",
             "       example by switching the computer off) can lose contacts.",
         }},
        {" MORE CQ MENU OPTIONS ",
         {
             "{ P } { N }  show the previous or next contact in record-number order.",
             "       Record-number order is the order in which the records were written;",
             "       the numbers of deleted records are used again before the file grows.",
             "       N and P follow record-number order only while browse is off:",
             "       { B } and then { ESC } turns browse off.",
             "",
             "{ QT }  counts and shows the total contacts by state and by country.",
             "{ QS }  switches QSL Sent between Y and N.",
             "{ QR }  switches QSL Received between Y and N.",
             "{ QL }  prints a mailing label for the contact on the screen.",
             "{ QP }  prints a report label for the contact on the screen.",
             "",
             "{ B }  browses the file for a given answer in selected fields (next screen).",
         }},
        {" B for BROWSE ",
         {
             "Browse searches the whole file, as F does, but on other fields: it finds the",
             "entries whose field contains the letters you type, for example every city",
             "that contains NEW (NEW YORK, Newark, Port Newton).",
             "",
             "You can browse on these fields: Station Worked, Date, Name, Address, City,",
             "Country, State, County (when county data exist), QSL Sent or QSL Received.",
             "Move to the field with the arrow keys, type the letters, press { ENTER }.",
             "A question mark { ? } finds the entries whose field is blank.",
             "",
             "Each match is shown in turn: { N } goes to the next match and { P } to the",
             "previous one. Browse stays on until you press { B } and then { ESC }.",
         }},
        {" ADD/CHANGE ",
         {
             "After an add or a change the program asks \"Is Entry Correct\":",
             "   { Y }    saves the entry,",
             "   { N }    returns to the entry for more corrections,",
             "   { ESC }  leaves without saving.",
             "",
             "",
             "@ ENTERING YOUR CALL ",
             "",
             "Your own call sign, name and address, used on the screens and for",
             "return-address labels, are entered on the set-up screen: choose { SU } at",
             "the main menu. The label settings on that screen come filled in; change",
             "them only when your labels differ.",
         }},
        {" CURSOR CONTROL  (with NUM LOCK off) ",
         {
             "{ \x18 }          to the start of the previous field",
             "{ \x19 }          to the start of the next field",
             "{ \x1b } { \x1a }      one position left or right within the field",
             "{ END }        to the end of the field",
             "{ CTRL END }   deletes from the cursor to the end of the field",
             "{ HOME }       to the start of the field",
             "{ DEL }        deletes the character at the cursor; the rest moves left",
             "{ INS }        inserts a blank at the cursor; the rest moves right and the",
             "             last character of the field is lost",
             "{ ESC }        goes straight to the \"Is Entry Correct\" question and leaves",
             "             the current field as it was",
         }},
        {" DEFAULT RECORD ",
         {
             "The default record (entry number 0) supplies the starting values of every",
             "contact you add, for example \"USA\" as the country. Changing the default",
             "record changes the later adds only; overtyping a default value during one",
             "add changes that one record only.",
             "",
             "Records with a blank Station Worked cannot be changed, except the default",
             "record, whose own Station Worked cannot be changed.",
             "",
             "To reach the default record: press { G } and then { ENTER }.",
         }},
        {" TIME OPTIONS ",
         {
             "The program fills in Time On and Time Off from the system clock, which must",
             "be set to UTC:",
             "",
             " - when a new contact is added, the time field was blank and { ENTER } was",
             "   pressed without typing any digits;",
             " - in any add or change, when { 9999 } is typed into Time On or Time Off.",
         }},
        {" 10-10 OPTIONS ",
         {
             "Kestrel helps you track 10-10 bars:",
             "",
             " - The current bar is set on the set-up screen ({ SU } at the main menu).",
             " - A 10-10 contact needs a 10-10 number and a frequency from 28.000 to",
             "   29.7000, or exactly 10.000.",
             " - Only contacts with a blank Award# field are picked for the current bar;",
             "   duplicates go to the next bar.",
             " - Menu choice { 10 } prints the bar in progress: the earliest 100 or fewer",
             "   eligible contacts, to the screen or to the printer.",
             " - After a printed copy the program offers to begin a new bar; it then",
             "   writes the contact numbers into those contacts and raises the bar number",
             "   on the set-up screen.",
         }},
        {" Misc 10-10/Logbook Report Selection ",
         {
             "{ PL }  prints all contacts, or those on or after a date you choose, in date",
             "       order only.",
             "",
             "{ MI }  opens a sort and selection screen. Sort field 5 is the State and 2 the",
             "       Station; select field 4 is the Date, with a start and an end date such",
             "       as 11-01-88 and 11-30-88. It offers three reports:",
             "          1  a 10-10 contact list,",
             "          2  a regular logbook print-out,",
             "          3  an extended print-out that needs 132 columns (the printer",
             "             control codes are set on the set-up screen).",
             "       Only report 1 may go to the screen; the others go to the printer.",
         }},
        {" Print Worked ALL States Report ",
         {
             "{ PW }  prints a worked-all-states report in state order, with the call, date,",
             "       band and mode of each contact. Every state is listed, so that the",
             "       missing ones stand out.",
             "",
             " - Choose one band or mixed bands.",
             " - Optionally only confirmed contacts are printed (QSL received), and the",
             "   report is headed as confirmed; otherwise the QSL status letters show:",
             "   R received, S sent, C contacted.",
             " - The report goes to the printer only.",
         }},
    }};
    return screens;
}

// Prints line from the cursor on, plain and highlighted pieces in turn. The braces are dropped, so
// each pair makes the shown line two columns shorter than the literal; allow for that when lining
// up columns. "{ D }  deletes" gives an empty plain piece, " D " highlighted, then "  deletes"
// plain. An empty line prints nothing.
void PrintMarked(Context& ctx, std::string_view line) {
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t open = line.find('{', at);
        // With no brace left, open is npos and the count exceeds what remains; substr cuts it to
        // the end of the line, so the tail is printed whole before the loop ends.
        Print(ctx, line.substr(at, open - at));
        if (open == std::string_view::npos) break;
        std::size_t close = line.find('}', open);
        // An opening brace without its partner highlights the rest of the line, since substr cuts
        // the oversized count here as well.
        PrintHighlighted(ctx, line.substr(open + 1, close - open - 1));
        // Goes on behind the closing brace, or to the end when there is none. Adding 1 to npos
        // would wrap to 0 and print the same line without end.
        at = close == std::string_view::npos ? line.size() : close + 1;
    }
}

}  // namespace

void ShowHelpScreen(Context& ctx, int number) {
    // Screens are numbered from 1, the table from 0. operator[] does not check its index, so the
    // caller must keep number within 1 to kHelpScreenCount; the help sequence leaves its loop when
    // stepping back from screen 1 gives 0.
    const HelpScreen& screen = Screens()[number - 1];
    ClearScreen(ctx);
    Print(ctx, "General Information : ");
    PrintHighlighted(ctx, screen.title);
    int row = 3;
    for (std::string_view line : screen.body) {
        // The row advances for an empty entry too, which is how a blank line in the body keeps its
        // place.
        MoveCursor(ctx, row++, 1);
        // The test for an empty line has to come first, because an empty view has no character 0
        // to look at.
        if (!line.empty() && line[0] == '@') {
            // Drops just the "@". Braces are not looked for in such a heading, as it does not pass
            // through PrintMarked.
            PrintHighlighted(ctx, line.substr(1));
        } else {
            PrintMarked(ctx, line);
        }
    }
}

}  // namespace kestrel
