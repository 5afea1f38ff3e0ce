#pragma once
// Bounds on sizes already checked and normalised; shared by the public functions and the
// solver's tables, which call them for thousands of sub-rectangles without re-checking.
#include <algorithm>
#include <cstdint>

namespace velcaro::pattern::detail {

// Boxes in a grid with side a along L and b along W.
inline std::int64_t Fit(std::int64_t L, std::int64_t W, std::int64_t a, std::int64_t b) {
    return (L / a) * (W / b);
}

inline std::int64_t Grid(std::int64_t L, std::int64_t W, std::int64_t l, std::int64_t w) {
    return std::max(Fit(L, W, l, w), Fit(L, W, w, l));
}

// Ln and Wn are combinations a·l + b·w (so multiples of gcd(l, w)), 0 <= Ln, Wn <= kMaxSide.
std::int64_t AreaBoundNormalised(std::int64_t Ln, std::int64_t Wn, std::int64_t l, std::int64_t w);
std::int64_t BarnesBoundNormalised(std::int64_t Ln, std::int64_t Wn, std::int64_t l,
                                   std::int64_t w);
std::int64_t UpperBoundNormalised(std::int64_t Ln, std::int64_t Wn, std::int64_t l, std::int64_t w);

} // namespace velcaro::pattern::detail
