#include "stowage/pattern/Bounds.h"
#include "stowage/pattern/Pattern.h"

#include <numeric>
#include <stdexcept>
#include <string>

namespace velcaro::pattern {
namespace detail {

namespace {

// Least waste of any packing of 1 × m bars (either way round) in p × q: with r and s the
// remainders of p and q modulo m, min(r·s, (m−r)·(m−s)) cells stay empty (Barnes).
std::int64_t BarWaste(std::int64_t p, std::int64_t q, std::int64_t m) {
    const std::int64_t r = p % m;
    const std::int64_t s = q % m;
    return std::min(r * s, (m - r) * (m - s));
}

} // namespace

std::int64_t AreaBoundNormalised(std::int64_t Ln, std::int64_t Wn, std::int64_t l, std::int64_t w) {
    return (Ln * Wn) / (l * w);
}

std::int64_t BarnesBoundNormalised(std::int64_t Ln, std::int64_t Wn, std::int64_t l,
                                   std::int64_t w) {
    // Normalised sides are multiples of the common divisor: dividing it out makes the bars
    // shorter and their remainders more telling.
    const std::int64_t g = std::gcd(l, w);
    const std::int64_t p = Ln / g;
    const std::int64_t q = Wn / g;
    const std::int64_t a = l / g;
    const std::int64_t b = w / g;
    const std::int64_t waste = std::max(BarWaste(p, q, a), BarWaste(p, q, b));
    return (p * q - waste) / (a * b);
}

std::int64_t UpperBoundNormalised(std::int64_t Ln, std::int64_t Wn, std::int64_t l,
                                  std::int64_t w) {
    const bool straight = l <= Ln && w <= Wn;
    const bool turned = w <= Ln && l <= Wn;
    if (!straight && !turned)
        return 0;
    // With one orientation only, boxes line up in rows and columns: the grid is the optimum.
    if (!straight)
        return Fit(Ln, Wn, w, l);
    if (!turned)
        return Fit(Ln, Wn, l, w);
    return std::min(AreaBoundNormalised(Ln, Wn, l, w), BarnesBoundNormalised(Ln, Wn, l, w));
}

} // namespace detail

void CheckInstance(int L, int W, int l, int w) {
    const auto inRange = [](int v) { return v >= 1 && v <= kMaxSide; };
    if (!inRange(L) || !inRange(W))
        throw std::invalid_argument("Le dimensioni del piano devono essere comprese tra 1 e " +
                                    std::to_string(kMaxSide) + " mm.");
    if (!inRange(l) || !inRange(w))
        throw std::invalid_argument("Le dimensioni della scatola devono essere comprese tra 1 e " +
                                    std::to_string(kMaxSide) + " mm.");
    const std::int64_t byArea = (std::int64_t{L} * W) / (std::int64_t{l} * w);
    if (byArea > kMaxBoxes)
        throw std::invalid_argument("Troppe scatole per il piano: al massimo " +
                                    std::to_string(kMaxBoxes) + ".");
}

int LargestCombination(int D, int l, int w) {
    if (D < 0 || l <= 0 || w <= 0)
        throw std::invalid_argument("Dimensioni non valide.");
    // Step through the multiples of the longer side (fewer of them), fill with the shorter.
    const std::int64_t big = std::max(l, w);
    const std::int64_t small = std::min(l, w);
    std::int64_t best = 0;
    for (std::int64_t used = 0; used <= D; used += big) {
        const std::int64_t v = used + ((D - used) / small) * small;
        best = std::max(best, v);
        if (best == D)
            break;
    }
    return static_cast<int>(best);
}

int GridCount(int L, int W, int l, int w) {
    CheckInstance(L, W, l, w);
    return static_cast<int>(detail::Grid(L, W, l, w));
}

int AreaBound(int L, int W, int l, int w) {
    CheckInstance(L, W, l, w);
    return static_cast<int>(detail::AreaBoundNormalised(LargestCombination(L, l, w),
                                                        LargestCombination(W, l, w), l, w));
}

int BarnesBound(int L, int W, int l, int w) {
    CheckInstance(L, W, l, w);
    return static_cast<int>(detail::BarnesBoundNormalised(LargestCombination(L, l, w),
                                                          LargestCombination(W, l, w), l, w));
}

} // namespace velcaro::pattern
