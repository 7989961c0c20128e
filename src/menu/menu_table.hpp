#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "shared/shared_state.hpp"

namespace kestrel {

// One line of the main menu: what the operator types, the line shown, the program it starts
// and the four numbers it leaves in the block for that program.
struct MenuRow {
    std::string_view code;
    std::string_view description;
    std::string_view program;  // without drive or path
    std::int16_t actionCode;
    std::int16_t secondNumber;
    std::int16_t thirdNumber;
    std::int16_t sortMode;
};

// The code of the row that ends the table; that row is never shown and never chosen.
inline constexpr std::string_view kEndCode = "??";

// The menu in screen order, ended by the kEndCode row. Rows whose code is two blanks are
// spacer lines.
inline constexpr std::array<MenuRow, 15> kMenuTable{{
    {"  ", "    ", "", 0, 0, 0, 0},
    {"CQ", "QSO Contacts  Add/Change/Delete   KESTREL", "kwdesk", 0, 0, 0, 0},
    {"  ", "    ", "", 0, 0, 0, 0},
    {"QT", "QSL Totals  State/Country         KESTREL", "kwtally", action_code::kFromMenu, 0, 0, 0},
    {"PL", "Print LOGBOOK in Date Order       KESTREL", "kwrank9", 0, 0, 0, 0},
    {"PW", "Print WAS using Data file of      KESTREL", "kwstates", 0, 0, 0, 0},
    {"  ", "    ", "", 0, 0, 0, 0},
    {"PR", "Print Return Address Labels", "kwtags", 0, 0, 0, 0},
    {"SF", "Sort File    QSO's", "kwrank0", action_code::kSortFileEntry, 0, 0, kSortModeSortFile},
    {"SU", "Setup of Owner/Label Information", "kwowner", action_code::kFromMenu, 0, 0, 0},
    {"SS", "Set Screen COLOR Defaults", "kwpaint", action_code::kFromMenu, 0, 0, 0},
    {"  ", "    ", "", 0, 0, 0, 0},
    {"10", "10-10 Selection for Bar in Progress", "kwbar10", 0, 0, 0, 0},
    {"MI", "MISC 10-10/Log Report Selection", "kwpick", 0, 0, 0, 0},
    {kEndCode, "END", "", 0, 0, 0, 0},
}};

// The shown rows stand on screen rows 5 to 21 at most.
static_assert(kMenuTable.size() - 1 <= 17, "the menu has room for 17 rows");
static_assert(kMenuTable.back().code == kEndCode, "the table ends with the end row");

// The row whose code equals choice exactly, searched from the first row up to the end row;
// nullptr when none does. A blank choice is the caller's to catch: it names a spacer line.
const MenuRow* FindMenuRow(std::string_view choice);

}  // namespace kestrel
