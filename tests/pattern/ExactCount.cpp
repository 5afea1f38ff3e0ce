// Rows of cells are filled one after the other (y outer, x inner), so the state is how far
// each column is filled from the bottom; the first free cell is in the lowest column, leftmost
// first. A box either starts there (either way round) or the cell stays empty, as long as the
// empty cells stay within what `count` boxes leave over. States that cannot be completed are
// remembered with the number of empty cells they had.
#include "ExactCount.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace velcaro::pattern::test {
namespace {

class Exhaustive {
public:
    Exhaustive(int L, int W, int l, int w, int spare)
        : W_(W), l_(l), w_(w), spare_(spare), columns_(L, 0), unusable_(W + 1, 0) {
        // The part of a column's free height that no stack of box sides fills exactly.
        for (int h = 1; h <= W; ++h) {
            int best = 0;
            for (int a = 0; a <= h; a += l)
                best = std::max(best, a + (h - a) / w * w);
            unusable_[h] = h - best;
        }
    }

    bool Completes(int empty) {
        const auto low = std::min_element(columns_.begin(), columns_.end());
        const int y = *low;
        if (y == W_)
            return true;
        int bound = empty;
        for (int h : columns_)
            bound += unusable_[W_ - h];
        if (bound > spare_)
            return false;
        const std::u16string key(columns_.begin(), columns_.end());
        if (const auto it = dead_.find(key); it != dead_.end() && empty >= it->second)
            return false;
        const int x = static_cast<int>(low - columns_.begin());
        const int L = static_cast<int>(columns_.size());

        for (const auto& [alongL, alongW] : {std::pair{l_, w_}, std::pair{w_, l_}}) {
            if (x + alongL > L || y + alongW > W_)
                continue;
            const auto first = columns_.begin() + x;
            if (std::any_of(first, first + alongL, [y](int h) { return h != y; }))
                continue;
            std::fill(first, first + alongL, y + alongW);
            const bool done = Completes(empty);
            std::fill(first, first + alongL, y);
            if (done)
                return true;
        }
        if (empty < spare_) {
            ++columns_[x];
            const bool done = Completes(empty + 1);
            --columns_[x];
            if (done)
                return true;
        }
        const auto [it, fresh] = dead_.try_emplace(key, empty);
        if (!fresh)
            it->second = std::min(it->second, empty);
        return false;
    }

private:
    int W_, l_, w_, spare_;
    std::vector<int> columns_;
    std::vector<int> unusable_;
    std::unordered_map<std::u16string, int> dead_;
};

} // namespace

bool CountFits(int L, int W, int l, int w, int count) {
    const std::int64_t spare = std::int64_t{L} * W - std::int64_t{count} * l * w;
    if (spare < 0)
        return false;
    return Exhaustive(L, W, l, w, static_cast<int>(spare)).Completes(0);
}

} // namespace velcaro::pattern::test
