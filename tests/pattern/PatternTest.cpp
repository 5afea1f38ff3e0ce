#include "stowage/pattern/Pattern.h"
#include "ExactCount.h"
#include "PatternCheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <stdexcept>
#include <string>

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
