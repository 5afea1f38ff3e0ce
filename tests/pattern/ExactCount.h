#pragma once
// An exhaustive search written apart from the solver, to check it on small rectangles.
namespace velcaro::pattern::test {

// Whether `count` boxes l × w (either way round) fit in L × W. Exact; meant for rectangles of
// a few hundred cells.
bool CountFits(int L, int W, int l, int w, int count);

} // namespace velcaro::pattern::test
