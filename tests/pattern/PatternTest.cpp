#include "stowage/pattern/Pattern.h"
#include "ExactCount.h"
#include "PatternCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace velcaro::pattern {
namespace {

using test::CountFits;
using test::IsValidPattern;

struct Case {
    const char* name;
    int L, W, l, w;
    int count;
    bool proven;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << " " << c.L << "x" << c.W << " / " << c.l << "x" << c.w;
}

const Case kCases[] = {
    // Reached only by a non-guillotine pattern with four cells of waste in all.
    {"NonGuillotineWithFourCellsOfWaste", 49, 28, 8, 3, 57, true},
    {"NonGuillotineSeven", 43, 26, 7, 3, 53, true},
    {"EuroPalletsOnAVehicleFloor", 13600, 2450, 1200, 800, 34, true},
    // 2450 is no sum of 300s and 200s: the floor counts as 2400 wide.
    {"NormalisedFloorWidth", 13600, 2450, 300, 200, 544, true},
    {"PalletWithThreeHundredByTwoHundred", 1200, 1000, 300, 200, 20, true},
    {"GridNeedsTheTurnedBox", 1200, 800, 400, 300, 8, true},
    {"SquaresLineUp", 1000, 700, 300, 300, 6, true},
    // Barnes: 10 is 2 past a multiple of 4 both ways, four cells stay empty; the area says 25.
    {"BarnesBelowTheArea", 10, 10, 4, 1, 24, true},
    {"OnlyOneWayRoundFits", 1000, 250, 300, 200, 3, true},
    {"BoxLargerThanTheRectangle", 500, 400, 600, 100, 0, true},
    {"BoxExactlyTheRectangle", 1200, 800, 800, 1200, 1, true},
    {"OneMillimetreShort", 1199, 800, 1200, 800, 0, true},
    // Reached only by cutting L-shaped pieces: three levels of five-block partitions and the
    // cell-by-cell search stop one box short of the bound on each.
    {"LShapedPiecesReachTheBound", 92, 43, 11, 8, 44, true},
    {"LShapedPiecesFortySix", 279, 203, 37, 32, 46, true},
    {"LShapedPiecesFifty", 298, 99, 29, 20, 50, true},
    {"LShapedPiecesLongBoxes", 109, 45, 16, 7, 42, true},
};

class PatternCases : public ::testing::TestWithParam<Case> {};

TEST_P(PatternCases, CountAndPatternAreRight) {
    const Case& c = GetParam();
    const Result r = Solve(c.L, c.W, c.l, c.w);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(r.provenOptimal, c.proven);
    EXPECT_TRUE(IsValidPattern(c.L, c.W, c.l, c.w, r));
    EXPECT_GE(r.count, GridCount(c.L, c.W, c.l, c.w));
    EXPECT_LE(r.count, r.upperBound);
}

INSTANTIATE_TEST_SUITE_P(Named, PatternCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatternBounds, AreaAndBarnesOnKnownRectangles) {
    EXPECT_EQ(AreaBound(49, 28, 8, 3), 57);
    EXPECT_EQ(BarnesBound(49, 28, 8, 3), 57);
    EXPECT_EQ(AreaBound(10, 10, 4, 1), 25);
    EXPECT_EQ(BarnesBound(10, 10, 4, 1), 24);
    // The area bound uses the normalised floor: 13600 × 2400, not 13600 × 2450.
    EXPECT_EQ(AreaBound(13600, 2450, 300, 200), 544);
    EXPECT_EQ(UpperBound(1000, 250, 300, 200), 3);
    EXPECT_EQ(UpperBound(500, 400, 600, 100), 0);
}

TEST(PatternBounds, LargestCombination) {
    EXPECT_EQ(LargestCombination(49, 8, 3), 49);
    EXPECT_EQ(LargestCombination(2450, 1200, 800), 2400);
    EXPECT_EQ(LargestCombination(7, 5, 3), 6);
    EXPECT_EQ(LargestCombination(4, 5, 6), 0);
    EXPECT_EQ(LargestCombination(kMaxSide, kMaxSide, 1), kMaxSide);
}

struct Refused {
    const char* name;
    int L, W, l, w;
};

TEST(PatternErrors, RefusedSizesRaiseTheirItalianMessage) {
    const Refused rows[] = {
        {"ZeroSide", 0, 800, 300, 200},
        {"NegativeBox", 1200, 800, -300, 200},
        {"SideBeyondTheLimit", kMaxSide + 1, 800, 300, 200},
        {"TooManyBoxes", kMaxSide, kMaxSide, 1, 1},
    };
    for (const Refused& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_THROW(Solve(r.L, r.W, r.l, r.w), std::invalid_argument);
        EXPECT_THROW(UpperBound(r.L, r.W, r.l, r.w), std::invalid_argument);
    }
}

// Seeded random instances of up to 100 boxes by area: always a valid pattern, between the
// grid and the bound; the pattern is proven exactly when it reaches its bound.
TEST(PatternProperties, RandomInstancesGiveValidBoundedPatterns) {
    // The sanitizer build runs some twenty times slower: it solves every fifth of the same
    // instances, enough to walk every stage of the solver under its checks.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kEvery = 5;
#else
    constexpr int kEvery = 1;
#endif
    std::mt19937 random(20240611);
    int drawn = 0;
    int checked = 0;
    while (drawn < 400) {
        const int l = std::uniform_int_distribution(1, 40)(random);
        const int w = std::uniform_int_distribution(1, l)(random);
        const int L = std::uniform_int_distribution(w, 12 * l)(random);
        const int W = std::uniform_int_distribution(w, 12 * l)(random);
        if (std::int64_t{L} * W > 100 * std::int64_t{l} * w)
            continue;
        if (drawn++ % kEvery != 0)
            continue;
        ++checked;
        SCOPED_TRACE(std::to_string(L) + "x" + std::to_string(W) + " / " + std::to_string(l) + "x" +
                     std::to_string(w));
        const Result r = Solve(L, W, l, w);
        ASSERT_TRUE(IsValidPattern(L, W, l, w, r));
        ASSERT_GE(r.count, GridCount(L, W, l, w));
        ASSERT_LE(r.upperBound, UpperBound(L, W, l, w));
        ASSERT_LE(r.count, r.upperBound);
        ASSERT_EQ(r.provenOptimal, r.count == r.upperBound);
    }
    EXPECT_EQ(checked, 400 / kEvery);
}

// Every rectangle up to 18 × 18 with every box up to 7 × 4: the solver's count is the true
// maximum. A count at the bound is optimal by itself; below it, the independent exhaustive
// search must fail to fit one box more. (Run up to 24 × 24 with boxes up to 8 × 5 while
// developing, 9000 instances, the solver was optimal on all of them.)
TEST(PatternProperties, SmallInstancesAreSolvedOptimally) {
    for (int w = 1; w <= 4; ++w)
        for (int l = w; l <= 7; ++l)
            for (int L = 1; L <= 18; ++L)
                for (int W = 1; W <= L; ++W) {
                    SCOPED_TRACE(std::to_string(L) + "x" + std::to_string(W) + " / " +
                                 std::to_string(l) + "x" + std::to_string(w));
                    const Result r = Solve(L, W, l, w);
                    ASSERT_TRUE(IsValidPattern(L, W, l, w, r));
                    if (r.count < r.upperBound) {
                        ASSERT_FALSE(CountFits(L, W, l, w, r.count + 1));
                    }
                    if (r.upperBound < UpperBound(L, W, l, w)) {
                        ASSERT_FALSE(CountFits(L, W, l, w, r.upperBound + 1));
                    }
                }
}

} // namespace
} // namespace velcaro::pattern

namespace velcaro::pattern {
namespace {

using test::IsValidPattern;

// Instances cited as hard in the pallet loading literature (non-guillotine optima), and the
// one that used to come out one box short in millimetres though its reduced form gave 42.
// Each optimum here is the area bound of an equivalent instance, so the count is certain:
// the solver must reach it, say so, and carry the pattern back valid.
struct Known {
    int L, W, l, w;
    int optimum;
};

// The sanitizer build runs some twenty times slower: it leaves out the instances that take
// a good part of a second even without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool Slow(const Instance& i) {
    // Each well over 0.1 s without sanitizers: the L-approach reaches the bound late.
    const Instance slow[] = {{61, 35, 10, 3},    {67, 37, 11, 3}, {61, 38, 10, 3},
                             {67, 40, 11, 3},    {48, 27, 10, 3}, {593, 339, 122, 37},
                             {339, 593, 37, 122}};
    return std::find(std::begin(slow), std::end(slow), i) != std::end(slow);
}

const Known kHardInstances[] = {
    {43, 26, 7, 3, 53},      {49, 28, 8, 3, 57},   {57, 44, 12, 5, 41}, {61, 35, 10, 3, 71},
    {67, 37, 11, 3, 75},     {61, 38, 10, 3, 77},  {67, 40, 11, 3, 81}, {68, 45, 11, 4, 69},
    {62, 55, 9, 7, 54},      {86, 82, 15, 11, 42}, {48, 27, 10, 3, 42}, {593, 339, 122, 37, 42},
    {339, 593, 37, 122, 42},
};

TEST(PatternLiterature, HardInstancesReachTheirOptimum) {
    for (const Known& c : kHardInstances) {
        if (kSanitized && Slow({c.L, c.W, c.l, c.w}))
            continue;
        SCOPED_TRACE(std::to_string(c.L) + "x" + std::to_string(c.W) + " / " + std::to_string(c.l) +
                     "x" + std::to_string(c.w));
        const Result r = Solve(c.L, c.W, c.l, c.w);
        EXPECT_EQ(r.count, c.optimum);
        EXPECT_EQ(r.upperBound, c.optimum);
        EXPECT_TRUE(r.provenOptimal);
        EXPECT_EQ(r.proof, Proof::Area);
        EXPECT_TRUE(IsValidPattern(c.L, c.W, c.l, c.w, r));
        // The proving instance is equivalent and its area bound is the optimum.
        const Instance& b = r.boundInstance;
        EXPECT_EQ(ReducedInstance(b.L, b.W, b.l, b.w), r.reduced);
        EXPECT_EQ(std::int64_t{b.L} * b.W / (std::int64_t{b.l} * b.w), c.optimum);
    }
}

// Instances whose optimum the search reached only once the bounds of equivalent instances
// worked inside it (before, the step budgets ran out one or two boxes short): each count is
// proven by a bound, so it is the optimum.
const Known kReachedWithClassBounds[] = {
    {3294, 2893, 725, 239, 52},   {1022, 986, 205, 67, 70},   {2580, 1802, 266, 185, 92},
    {13600, 2480, 450, 250, 296}, {2882, 1455, 545, 162, 45},
};

TEST(PatternLiterature, SharperBoundsInsideTheSearchReachTheOptimum) {
    for (const Known& c : kReachedWithClassBounds) {
        // The last takes about 0.1 s without sanitizers.
        if (kSanitized && c.L == 2882)
            continue;
        SCOPED_TRACE(std::to_string(c.L) + "x" + std::to_string(c.W) + " / " + std::to_string(c.l) +
                     "x" + std::to_string(c.w));
        const Result r = Solve(c.L, c.W, c.l, c.w);
        EXPECT_EQ(r.count, c.optimum);
        EXPECT_EQ(r.upperBound, c.optimum);
        EXPECT_TRUE(r.provenOptimal);
        EXPECT_TRUE(IsValidPattern(c.L, c.W, c.l, c.w, r));
    }
}

struct Reduction {
    Instance given;
    Instance reduced;
};

TEST(PatternReduction, SmallestEquivalentInstance) {
    const Reduction rows[] = {
        {{593, 339, 122, 37}, {48, 27, 10, 3}},
        // The caller's order of sides is kept.
        {{339, 593, 37, 122}, {27, 48, 3, 10}},
        {{48, 27, 10, 3}, {48, 27, 10, 3}},
        // A common divisor goes, and so does what no combination reaches (2450 -> 2400).
        {{13600, 2450, 300, 200}, {136, 24, 3, 2}},
        {{1200, 800, 800, 1200}, {3, 2, 2, 3}},
        {{1000, 700, 300, 300}, {3, 2, 1, 1}},
        // 10 × 9 boxes on 25 × 25 fit exactly as squares do: the class holds 1 × 1.
        {{25, 25, 10, 9}, {2, 2, 1, 1}},
        {{500, 400, 600, 100}, {5, 4, 6, 1}},
    };
    for (const Reduction& r : rows) {
        SCOPED_TRACE(std::to_string(r.given.L) + "x" + std::to_string(r.given.W) + " / " +
                     std::to_string(r.given.l) + "x" + std::to_string(r.given.w));
        EXPECT_EQ(ReducedInstance(r.given.L, r.given.W, r.given.l, r.given.w), r.reduced);
        if (!(kSanitized && Slow(r.given))) {
            EXPECT_EQ(Solve(r.given.L, r.given.W, r.given.l, r.given.w).reduced, r.reduced);
        }
    }
}

// The counts (a, b) of the two box sides that fit along D, as a set: equal sets along both
// sides make two instances equivalent. Written apart from the solver's own reduction.
std::vector<int> FittingCounts(int D, int l, int w) {
    std::vector<int> most; // most[a]: the largest b with a·l + b·w <= D
    for (int a = 0; a * l <= D; ++a)
        most.push_back((D - a * l) / w);
    return most;
}

bool Equivalent(const Instance& x, const Instance& y) {
    return FittingCounts(x.L, x.l, x.w) == FittingCounts(y.L, y.l, y.w) &&
           FittingCounts(x.W, x.l, x.w) == FittingCounts(y.W, y.l, y.w);
}

// The same instance in two units: a random instance, and the same scaled by k with every side
// moved by up to a quarter of k (kept only when the counts that fit are still the same). Both
// give the same count and the same reduced instance, each pattern valid in its own units.
TEST(PatternProperties, EquivalentInstancesInOtherUnitsGiveTheSameCount) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kPairs = 8;
#else
    constexpr int kPairs = 40;
#endif
    std::mt19937 random(7041);
    int pairs = 0;
    while (pairs < kPairs) {
        const int w = std::uniform_int_distribution(2, 9)(random);
        const int l = std::uniform_int_distribution(w, 3 * w)(random);
        const int W = std::uniform_int_distribution(l, 5 * l)(random);
        const int L = std::uniform_int_distribution(W, 2 * W)(random);
        if (std::int64_t{L} * W > 40 * std::int64_t{l} * w)
            continue;
        const int k = std::uniform_int_distribution(2, 60)(random);
        std::uniform_int_distribution<int> shift(-k / 4, k / 4);
        const Instance a{L, W, l, w};
        const Instance b{k * L + std::abs(shift(random)), k * W + std::abs(shift(random)),
                         k * l + shift(random), k * w + shift(random)};
        if (!Equivalent(a, b))
            continue;
        ++pairs;
        SCOPED_TRACE(std::to_string(a.L) + "x" + std::to_string(a.W) + " / " + std::to_string(a.l) +
                     "x" + std::to_string(a.w) + " and " + std::to_string(b.L) + "x" +
                     std::to_string(b.W) + " / " + std::to_string(b.l) + "x" + std::to_string(b.w));
        const Result ra = Solve(a.L, a.W, a.l, a.w);
        const Result rb = Solve(b.L, b.W, b.l, b.w);
        ASSERT_EQ(ra.count, rb.count);
        ASSERT_EQ(ra.upperBound, rb.upperBound);
        ASSERT_EQ(ra.reduced, rb.reduced);
        ASSERT_TRUE(IsValidPattern(a.L, a.W, a.l, a.w, ra));
        ASSERT_TRUE(IsValidPattern(b.L, b.W, b.l, b.w, rb));
        // Solved apart (the same instance turned), the count is the same again.
        ClearSolvedCache();
        ASSERT_EQ(Solve(b.W, b.L, b.w, b.l).count, ra.count);
    }
}

TEST(PatternText, OptimumOrItsGap) {
    const struct {
        int count, upperBound;
        const char* text;
    } rows[] = {
        {42, 42, "ottimo"},
        {0, 0, "ottimo"},
        {41, 42, "ottimo ± 1"},
        {1097, 1100, "ottimo ± 3"},
    };
    for (const auto& row : rows) {
        Result r;
        r.count = row.count;
        r.upperBound = row.upperBound;
        r.provenOptimal = row.count == row.upperBound;
        EXPECT_EQ(OptimumText(r), row.text);
    }
}

} // namespace
} // namespace velcaro::pattern
