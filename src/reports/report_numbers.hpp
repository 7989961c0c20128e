#pragma once

#include <string>

#include "shared/context.hpp"

// How the reports put numbers on the screen and on paper.
namespace kestrel {

// n right-aligned in a field of width; a number wider than its field is shown whole, so the
// field grows by the digits it lacks instead of losing them.
std::string NumberInField(long n, int width);

// The next of a run of numbers written one after another on the screen as progress: a blank,
// the digits and a blank. A number that would not fit on the rest of the row starts the next.
void PrintRunningNumber(Context& ctx, long n);

}  // namespace kestrel
