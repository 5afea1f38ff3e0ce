/*
 * Checks a solver result as a gtest assertion, in three steps: the count against the number of
 * placements, then each placement's sides and position, then pairwise overlap after sorting the
 * boxes along L. It stops at the first failure and returns a message that names the box or pair at
 * fault.
 */
#include "PatternCheck.h"

#include <algorithm>
#include <vector>

namespace velcaro::pattern::test {

::testing::AssertionResult IsValidPattern(int L, int W, int l, int w, const Result& r) {
    if (r.count != static_cast<int>(r.placements.size()))
        return ::testing::AssertionFailure()
               << "count " << r.count << " but " << r.placements.size() << " placements";
    for (const Placement& p : r.placements) {
        const bool boxSized = (p.alongL == l && p.alongW == w) || (p.alongL == w && p.alongW == l);
        if (!boxSized)
            return ::testing::AssertionFailure()
                   << "box " << p.alongL << "x" << p.alongW << " at " << p.x << "," << p.y;
        // Spans are half-open, so a box ending exactly at L or W still lies inside.
        if (p.x < 0 || p.y < 0 || p.x + p.alongL > L || p.y + p.alongW > W)
            return ::testing::AssertionFailure() << "box outside at " << p.x << "," << p.y;
    }
    // Sweep along L: only boxes whose spans along L meet can overlap.
    std::vector<Placement> boxes = r.placements;
    std::sort(boxes.begin(), boxes.end(),
              [](const Placement& a, const Placement& b) { return a.x < b.x; });
    // Because the boxes are sorted by x, once box k starts at or past the end of box i along L, no
    // later box can meet box i, so the inner loop stops there.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t k = i + 1; k < boxes.size() && boxes[k].x < boxes[i].x + boxes[i].alongL;
             ++k) {
            const Placement& a = boxes[i];
            const Placement& b = boxes[k];
            // Strict comparisons along W: boxes that only touch along an edge do not count as
            // overlapping.
            if (a.y < b.y + b.alongW && b.y < a.y + a.alongW)
                return ::testing::AssertionFailure() << "boxes at " << a.x << "," << a.y << " and "
                                                     << b.x << "," << b.y << " overlap";
        }
    return ::testing::AssertionSuccess();
}

} // namespace velcaro::pattern::test
