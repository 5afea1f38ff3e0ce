#pragma once
// The pattern solver: the largest number of identical boxes l × w that fit in a rectangle
// L × W (a pallet, a container floor, a vehicle floor), each box turned by 0° or 90° with its
// sides parallel to the rectangle's, and where every box goes.
//
// Guarantees:
// - Pure and deterministic: no toolkit, no global or static mutable state, no clock. The same
//   four numbers always give the same pattern, on any thread.
// - Every Result is valid: count == placements.size(), every placement lies inside the
//   rectangle, no two overlap, each is l × w or w × l.
// - count is never below the best single-orientation grid (GridCount) nor the best
//   two-block guillotine pattern, and never above upperBound.
// - provenOptimal is true exactly when count reaches upperBound (or nothing fits).
// - Sizes are checked before any arithmetic, and all products are taken in 64 bits: nothing
//   overflows. Invalid input raises std::invalid_argument with an Italian message for the user.
// - The work is bounded (a fixed budget of examined partitions, not a clock), so a huge or
//   awkward instance returns a good valid pattern rather than running on.
//
// The caller owns the Result; placements refer to nothing else.
#include <cstdint>
#include <vector>

namespace velcaro::pattern {

// Largest side accepted, in millimetres.
inline constexpr int kMaxSide = 1'000'000;
// Largest number of boxes the area alone would allow; above that the instance is refused
// (one million placements is far beyond any real load and keeps the result in memory).
inline constexpr std::int64_t kMaxBoxes = 1'000'000;

// One box: lower-left corner (x along L, y along W) and its size along L and along W.
struct Placement {
    int x = 0;
    int y = 0;
    int alongL = 0;
    int alongW = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

struct Result {
    int count = 0;
    int upperBound = 0;
    bool provenOptimal = false;
    std::vector<Placement> placements;
};

// Throws std::invalid_argument unless every size is in [1, kMaxSide] and
// floor(L·W / (l·w)) <= kMaxBoxes. Every function below checks this first.
void CheckInstance(int L, int W, int l, int w);

// Largest value <= D of the form a·l + b·w with a, b >= 0 (0 when D < min(l, w)).
int LargestCombination(int D, int l, int w);

// Best pattern with every box turned the same way.
int GridCount(int L, int W, int l, int w);

// floor(L'·W' / (l·w)) on the normalised rectangle L' × W' (each side reduced to its
// LargestCombination).
int AreaBound(int L, int W, int l, int w);

// Barnes's bound: a box l × w is w bars 1 × l, or l bars 1 × w; the least waste of either bar
// packing (a closed formula) is also a least waste for the boxes.
int BarnesBound(int L, int W, int l, int w);

// The bound the solver stops at: the smaller of the two above, or the grid count itself when
// the box fits in one orientation only (then the grid is optimal), 0 when it fits in neither.
int UpperBound(int L, int W, int l, int w);

Result Solve(int L, int W, int l, int w);

} // namespace velcaro::pattern
