#pragma once
// Dowsland's equivalence of instances: two instances are the same problem when the same
// counts (a, b) of the box's two sides fit along each side of the rectangle. Every packing of
// one then carries over to the other (Transfer), so they have the same optimum, and a bound
// on either holds for both. Which counts fit depends on the box only through the ratio of its
// sides, and only on which side of a few critical ratios it lies: the instances equivalent to
// a given one are those whose box ratio lies in one open interval (Equivalence::lo, hi).
#include "stowage/pattern/Pattern.h"

#include <cstdint>
#include <vector>

namespace velcaro::pattern::detail {

// A fraction num/den >= 0; den == 0 stands for infinity.
struct Fraction {
    std::int64_t num = 0;
    std::int64_t den = 1;
};

// The simplest fraction strictly between lo and hi (0 <= lo < hi): the one with the smallest
// denominator, and with the smallest numerator among those.
Fraction SimplestBetween(Fraction lo, Fraction hi);

// The counts that fit along one side D with a long box side and a short one:
// most[a] = the largest b with a·long + b·short <= D, for a = 0 … D / long.
class Staircase {
public:
    Staircase() = default;
    Staircase(std::int64_t D, std::int64_t longSide, std::int64_t shortSide);
    // The largest a·p + b·q over the counts that fit: the side, normalised, for box sides p, q.
    std::int64_t Largest(std::int64_t p, std::int64_t q) const;
    // Narrows (lo, hi) to the ratios p/q for which exactly the same counts fit along some side.
    void Narrow(Fraction& lo, Fraction& hi) const;
    std::size_t Size() const { return most_.size(); }

private:
    std::vector<std::int64_t> most_;
};

// The equivalence class of an instance, in the canonical frame: longSide >= shortSide.
struct Equivalence {
    // False when the instance has too many counts along a side to compare them all (tiny boxes
    // on a huge floor): then only the common divisor is taken out and no other equivalent
    // instance is used.
    bool exact = false;
    Fraction lo, hi;
    Staircase alongL, alongW;
    Instance reduced; // reduced.l >= reduced.w

    // The equivalent instance with box sides p >= q (lo < p/q < hi when exact).
    Instance With(std::int64_t p, std::int64_t q) const;
};

Equivalence Reduce(int L, int W, int longSide, int shortSide);

// A packing of `from` (box sides from.l >= from.w) carried over to the equivalent `to` (box sides
// to.l >= to.w): every box keeps its turn, and along each axis starts where the longest chain
// of boxes before it ends. Valid whenever the two instances are equivalent.
std::vector<Placement> Transfer(const std::vector<Placement>& packing, const Instance& from,
                                const Instance& to);

// Whether every box lies inside L × W, is l × w or w × l, and no two overlap.
bool IsValidPacking(const std::vector<Placement>& packing, const Instance& on);

} // namespace velcaro::pattern::detail
