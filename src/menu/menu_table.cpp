/*
 * Looks up a typed menu code in table order.
 */
#include "menu/menu_table.hpp"

namespace kestrel {

const MenuRow* FindMenuRow(std::string_view choice) {
    for (const MenuRow& row : kMenuTable) {
        // Checked before the match, so typing the end code itself finds nothing.
        if (row.code == kEndCode) return nullptr;
        if (row.code == choice) return &row;
    }
    return nullptr;
}

}  // namespace kestrel
