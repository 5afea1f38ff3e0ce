#pragma once
// The pattern solver: the largest number of identical boxes l × w that fit in a rectangle
// L × W (a pallet, a container floor, a vehicle floor), each box turned by 0° or 90° with its
// sides parallel to the rectangle's, and where every box goes.
//
// Guarantees:
// - Deterministic: the same four numbers always give the same pattern, on any thread. The
//   solver keeps one piece of state, a process-wide cache of the instances it has solved
//   (guarded by a mutex); a result from the cache is the one a fresh solve gives.
// - Equivalent instances give the same count: an instance is first reduced to the smallest
//   one with the same feasible combinations of box sides along each side (so
//   593 × 339 with 122 × 37 is solved as 48 × 27 with 10 × 3), solved and bounded there, and
//   the pattern carried back to the caller's sizes and checked.
// - Every Result is valid: count == placements.size(), every placement lies inside the
//   rectangle, no two overlap, each is l × w or w × l.
// - count is never below the best single-orientation grid (GridCount) nor the best
//   two-block guillotine pattern, and never above upperBound.
// - provenOptimal is true exactly when count reaches upperBound (or nothing fits); proof says
//   which bound it was.
// - Sizes are checked before any arithmetic, and all products are taken in 64 bits: nothing
//   overflows. Invalid input raises std::invalid_argument with an Italian message for the user.
// - The work is bounded (fixed budgets of examined partitions, not a clock), so a huge or
//   awkward instance returns a good valid pattern rather than running on; upperBound - count
//   is then the most the pattern can be short of the optimum.
//
// The caller owns the Result; placements refer to nothing else.
#include <cstdint>
#include <string>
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

// Four sizes: a rectangle L × W and a box l × w.
struct Instance {
    int L = 0;
    int W = 0;
    int l = 0;
    int w = 0;
    friend bool operator==(const Instance&, const Instance&) = default;
};

// What proved a count optimal.
enum class Proof : std::uint8_t {
    None,           // not proven: the optimum lies between count and upperBound
    NothingFits,    // the box fits neither way round
    OneOrientation, // the box fits one way round only: its grid is the optimum
    Area,           // the area bound of boundInstance
    Barnes,         // Barnes's bound of boundInstance
    Exhaustive,     // an exhaustive search showed one box more does not fit
};

struct Result {
    int count = 0;
    int upperBound = 0;
    bool provenOptimal = false;
    std::vector<Placement> placements;
    Proof proof = Proof::None;
    // The smallest equivalent instance, in the caller's order of sides (L, W, l, w).
    Instance reduced;
    // The equivalent instance whose bound is upperBound (for Area and Barnes).
    Instance boundInstance;

    // The most the count can be short of the optimum.
    int Gap() const { return upperBound - count; }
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

// The bound the solver starts from: the smallest area or Barnes bound over the reduced
// instance and a sample of other equivalent instances, or the grid count itself when the box
// fits in one orientation only (then the grid is optimal), 0 when it fits in neither. Solve
// may prove a lower one by exhaustive search.
int UpperBound(int L, int W, int l, int w);

// The smallest instance with the same feasible combinations of box sides along L and along W
// (Dowsland's equivalence): the box sides are the simplest pair in the same ratio range, each
// rectangle side the largest combination of them. Every instance equivalent to (L, W, l, w)
// has this same reduced instance, up to the order of the sides.
Instance ReducedInstance(int L, int W, int l, int w);

Result Solve(int L, int W, int l, int w);

// "ottimo" for a proven count, "ottimo ± n" when the optimum may be up to n boxes more.
std::string OptimumText(const Result& r);

// Short English name of a proof, as the command line prints it ("area", "barnes", ...).
const char* ProofName(Proof proof);

// Empties the cache of solved instances (for measuring the solver itself).
void ClearSolvedCache();

} // namespace velcaro::pattern
