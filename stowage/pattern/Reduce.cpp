#include "stowage/pattern/Reduce.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <numeric>
#include <stdexcept>

namespace velcaro::pattern::detail {
namespace {

// Counts along a side compared pairwise: above this many per side the comparison would cost
// more than it saves (boxes tiny against the floor, where the grid is near the area anyway).
constexpr std::size_t kMaxSteps = 600;

bool Less(const Fraction& a, const Fraction& b) {
    if (b.den == 0)
        return a.den != 0;
    if (a.den == 0)
        return false;
    return a.num * b.den < b.num * a.den;
}

} // namespace

Fraction SimplestBetween(Fraction lo, Fraction hi) {
    const std::int64_t n = lo.num / lo.den;
    // The first whole number past lo, if it is still below hi.
    if (hi.den == 0 || (n + 1) * hi.den < hi.num)
        return {n + 1, 1};
    // Both within [n, n + 1]: the answer is n + 1/x, x the simplest between 1/(hi − n) and
    // 1/(lo − n).
    const Fraction loRest{lo.num - n * lo.den, lo.den};
    const Fraction hiRest{hi.num - n * hi.den, hi.den};
    const Fraction x =
        SimplestBetween({hiRest.den, hiRest.num},
                        loRest.num == 0 ? Fraction{1, 0} : Fraction{loRest.den, loRest.num});
    return {n * x.num + x.den, x.num};
}

Staircase::Staircase(std::int64_t D, std::int64_t longSide, std::int64_t shortSide) {
    for (std::int64_t a = 0; a * longSide <= D; ++a)
        most_.push_back((D - a * longSide) / shortSide);
}

std::int64_t Staircase::Largest(std::int64_t p, std::int64_t q) const {
    std::int64_t best = 0;
    for (std::size_t a = 0; a < most_.size(); ++a)
        best = std::max(best, static_cast<std::int64_t>(a) * p + most_[a] * q);
    return best;
}

void Staircase::Narrow(Fraction& lo, Fraction& hi) const {
    // Every count (a, most[a]) that fits must stay below every count that does not — the
    // smallest ones being (a, most[a] + 1) and (A + 1, 0) — with the side in between: for box
    // sides r·q and q, (aF − aI)·r < bI − bF.
    const auto A = static_cast<std::int64_t>(most_.size());
    for (std::int64_t aF = 0; aF < A; ++aF) {
        const std::int64_t bF = most_[static_cast<std::size_t>(aF)];
        for (std::int64_t aI = 0; aI <= A; ++aI) {
            const std::int64_t bI = aI < A ? most_[static_cast<std::size_t>(aI)] + 1 : 0;
            if (aF > aI) {
                const Fraction bound{bI - bF, aF - aI};
                if (Less(bound, hi))
                    hi = bound;
            } else if (aF < aI && bF > bI) {
                const Fraction bound{bF - bI, aI - aF};
                if (Less(lo, bound))
                    lo = bound;
            }
        }
    }
}

Instance Equivalence::With(std::int64_t p, std::int64_t q) const {
    return {static_cast<int>(alongL.Largest(p, q)), static_cast<int>(alongW.Largest(p, q)),
            static_cast<int>(p), static_cast<int>(q)};
}

Equivalence Reduce(int L, int W, int longSide, int shortSide) {
    Equivalence e;
    e.alongL = Staircase(L, longSide, shortSide);
    e.alongW = Staircase(W, longSide, shortSide);
    if (e.alongL.Size() <= kMaxSteps && e.alongW.Size() <= kMaxSteps) {
        e.lo = {0, 1};
        e.hi = {1, 0};
        e.alongL.Narrow(e.lo, e.hi);
        e.alongW.Narrow(e.lo, e.hi);
        const Fraction own{longSide, shortSide};
        if (!Less(e.lo, own) || !Less(own, e.hi))
            throw std::logic_error("pattern: il rapporto della scatola esce dalla sua classe");
        const Fraction r = SimplestBetween(e.lo, e.hi);
        // At least 1 and never above the box's own sides, which lie in the interval too.
        e.exact = true;
        e.reduced = e.With(r.num, r.den);
        return e;
    }
    const int g = std::gcd(longSide, shortSide);
    e.reduced = e.With(longSide / g, shortSide / g);
    return e;
}

namespace {

// Along one axis: the start of every box after the carry-over. Boxes whose spans (start,
// size) meet neither way keep their order: each starts where the longest chain of boxes ending
// at or before its old start ends, in the new sizes.
std::vector<int> Compact(const std::vector<int>& start, const std::vector<int>& size,
                         const std::vector<int>& newSize) {
    const std::size_t n = start.size();
    std::vector<std::size_t> byStart(n), byEnd(n);
    std::iota(byStart.begin(), byStart.end(), std::size_t{0});
    std::iota(byEnd.begin(), byEnd.end(), std::size_t{0});
    std::sort(byStart.begin(), byStart.end(),
              [&](std::size_t a, std::size_t b) { return start[a] < start[b]; });
    std::sort(byEnd.begin(), byEnd.end(), [&](std::size_t a, std::size_t b) {
        return start[a] + size[a] < start[b] + size[b];
    });
    std::vector<int> out(n, 0);
    int reach = 0;
    std::size_t e = 0;
    for (const std::size_t i : byStart) {
        // Ending at or before this start means starting strictly before it: already placed.
        while (e < n && start[byEnd[e]] + size[byEnd[e]] <= start[i]) {
            reach = std::max(reach, out[byEnd[e]] + newSize[byEnd[e]]);
            ++e;
        }
        out[i] = reach;
    }
    return out;
}

} // namespace

std::vector<Placement> Transfer(const std::vector<Placement>& packing, const Instance& from,
                                const Instance& to) {
    const std::size_t n = packing.size();
    std::vector<int> x(n), y(n), sizeL(n), sizeW(n), newL(n), newW(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Placement& p = packing[k];
        x[k] = p.x;
        y[k] = p.y;
        sizeL[k] = p.alongL;
        sizeW[k] = p.alongW;
        // A square reduced box may stand for either turn: all take the same one.
        const bool longAlongL = from.l == from.w || p.alongL == from.l;
        newL[k] = longAlongL ? to.l : to.w;
        newW[k] = longAlongL ? to.w : to.l;
    }
    const std::vector<int> newX = Compact(x, sizeL, newL);
    const std::vector<int> newY = Compact(y, sizeW, newW);
    std::vector<Placement> out(n);
    for (std::size_t k = 0; k < n; ++k)
        out[k] = {newX[k], newY[k], newL[k], newW[k]};
    return out;
}

bool IsValidPacking(const std::vector<Placement>& packing, const Instance& on) {
    for (const Placement& p : packing) {
        const bool boxSized =
            (p.alongL == on.l && p.alongW == on.w) || (p.alongL == on.w && p.alongW == on.l);
        if (!boxSized || p.x < 0 || p.y < 0 || p.x > on.L - p.alongL || p.y > on.W - p.alongW)
            return false;
    }
    // Sweep along L: the boxes crossing the sweep line hold disjoint spans along W, kept in
    // order; a new one overlaps some span exactly when it overlaps a neighbour.
    struct Event {
        int x;
        bool enters;
        std::size_t box;
    };
    std::vector<Event> events;
    events.reserve(2 * packing.size());
    for (std::size_t k = 0; k < packing.size(); ++k) {
        events.push_back({packing[k].x, true, k});
        events.push_back({packing[k].x + packing[k].alongL, false, k});
    }
    // Leaving before entering at the same place: boxes that only touch do not overlap.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.x != b.x ? a.x < b.x : (!a.enters && b.enters);
    });
    std::map<int, int> spans; // start along W -> end along W
    for (const Event& e : events) {
        const Placement& p = packing[e.box];
        if (!e.enters) {
            spans.erase(p.y);
            continue;
        }
        const auto next = spans.lower_bound(p.y);
        if (next != spans.end() && next->first < p.y + p.alongW)
            return false;
        if (next != spans.begin() && std::prev(next)->second > p.y)
            return false;
        spans.emplace(p.y, p.y + p.alongW);
    }
    return true;
}

} // namespace velcaro::pattern::detail
