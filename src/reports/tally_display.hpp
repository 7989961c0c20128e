#pragma once

#include <string>

#include "reports/tally_table.hpp"
#include "shared/context.hpp"

// The QSL totals on the screen: pages of three columns of 20 entries, then the totals line;
// Up goes back a page.
namespace kestrel {

// An entry's line of a column: its total, sent and received counts and the first 8
// characters of its name. Counts too wide for their four digits are shown whole, and the name
// gives up the room they take, so the line still ends before the next column.
std::string TallyEntryLine(const TallyEntry& entry);

// The overall totals of entry 0 for line 25; counts too wide for their five digits are shown
// whole, the gaps between the three parts narrowing so that the line and its press-Enter
// notice still fit.
std::string TallyTotalsLine(const TallyEntry& totals);

// Shows every entry of the table in pages and ends at the totals line, after its key.
void ShowTallyPages(Context& ctx, const TallyTable& table);

}  // namespace kestrel
