#pragma once
// Last stage of the solver for small rectangles: a depth-first search that tries to reach a
// given count exactly, cell by cell, within the waste that count allows.
#include "stowage/pattern/Pattern.h"

#include <cstdint>
#include <vector>

namespace velcaro::pattern::detail {

enum class FillOutcome { Found, Impossible, GaveUp };

struct FillResult {
    FillOutcome outcome = FillOutcome::GaveUp;
    std::vector<Placement> placements; // on the unit grid, when Found
};

// Sizes on a unit grid (already divided by the common divisor); cells = L·W must be small.
// nodes: the most search steps spent before giving up; decremented as it goes, so one budget
// can serve several calls.
FillResult FillTo(int L, int W, int l, int w, int target, std::int64_t& nodes);

} // namespace velcaro::pattern::detail
