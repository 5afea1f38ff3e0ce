#pragma once
// Whether a result is a real pattern: as many placements as its count, each a box of the
// given sides inside the rectangle, no two overlapping.
#include "stowage/pattern/Pattern.h"

#include <gtest/gtest.h>

namespace velcaro::pattern::test {

::testing::AssertionResult IsValidPattern(int L, int W, int l, int w, const Result& r);

} // namespace velcaro::pattern::test
