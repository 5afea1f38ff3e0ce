// The search fills the grid column by column (x outer, y inner). Every row is filled as a
// prefix, so the state is the filled length of each row; the first free cell is in the
// shortest row, lowest first. There a box starts (either way round) or the cell is given up as
// waste. Any packing can be built this way, so a search that ends without reaching the count
// proves the count impossible. States known to fail are remembered with the waste they failed
// at: the same rows with as much waste or more fail too.
#include "stowage/pattern/Fill.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace velcaro::pattern::detail {
namespace {

// Failed states kept at most (memory stays in the tens of megabytes).
constexpr std::size_t kMaxRemembered = 400'000;

class Filler {
public:
    Filler(int L, int W, int l, int w, int allowedWaste, std::int64_t& nodes)
        : L_(L), W_(W), l_(l), w_(w), allowed_(allowedWaste), nodes_(nodes), rows_(W, 0),
          rowWaste_(static_cast<std::size_t>(L) + 1, 0) {
        // Cells of a row that no combination of box sides can cover: waste still to come.
        std::vector<char> reach(static_cast<std::size_t>(L) + 1, 0);
        reach[0] = 1;
        int best = 0;
        for (int v = 0; v <= L; ++v) {
            if (v >= l && reach[v - l])
                reach[v] = 1;
            if (v >= w && reach[v - w])
                reach[v] = 1;
            if (reach[v])
                best = v;
            rowWaste_[v] = v - best;
        }
    }

    FillOutcome Run(std::vector<Placement>& out) {
        const FillOutcome o = Step(0);
        if (o == FillOutcome::Found)
            out = placed_;
        return o;
    }

private:
    FillOutcome Step(int waste) {
        if (--nodes_ < 0)
            return FillOutcome::GaveUp;
        int future = 0;
        for (int h : rows_)
            future += rowWaste_[L_ - h];
        if (waste + future > allowed_)
            return FillOutcome::Impossible;
        const auto low = std::min_element(rows_.begin(), rows_.end());
        const int x = *low;
        if (x == L_)
            return FillOutcome::Found;
        const int y = static_cast<int>(low - rows_.begin());
        const std::u16string key(rows_.begin(), rows_.end());
        if (const auto it = failed_.find(key); it != failed_.end() && waste >= it->second)
            return FillOutcome::Impossible;

        const int sides[2][2] = {{l_, w_}, {w_, l_}};
        for (int turn = 0; turn < (l_ == w_ ? 1 : 2); ++turn) {
            const int a = sides[turn][0];
            const int b = sides[turn][1];
            if (x + a > L_ || y + b > W_)
                continue;
            if (!std::all_of(rows_.begin() + y, rows_.begin() + y + b,
                             [x](int h) { return h == x; }))
                continue;
            std::fill(rows_.begin() + y, rows_.begin() + y + b, x + a);
            placed_.push_back({x, y, a, b});
            const FillOutcome o = Step(waste);
            if (o == FillOutcome::Found)
                return o;
            placed_.pop_back();
            std::fill(rows_.begin() + y, rows_.begin() + y + b, x);
            if (o == FillOutcome::GaveUp)
                return o;
        }
        if (waste < allowed_) {
            ++rows_[y];
            const FillOutcome o = Step(waste + 1);
            --rows_[y];
            if (o != FillOutcome::Impossible)
                return o;
        }
        if (failed_.size() < kMaxRemembered) {
            const auto [it, fresh] = failed_.try_emplace(key, waste);
            if (!fresh)
                it->second = std::min(it->second, waste);
        }
        return FillOutcome::Impossible;
    }

    int L_, W_, l_, w_;
    int allowed_;
    std::int64_t& nodes_;
    std::vector<int> rows_;
    std::vector<int> rowWaste_;
    std::vector<Placement> placed_;
    std::unordered_map<std::u16string, int> failed_;
};

} // namespace

FillResult FillTo(int L, int W, int l, int w, int target, std::int64_t& nodes) {
    FillResult r;
    const std::int64_t allowed = std::int64_t{L} * W - std::int64_t{target} * l * w;
    if (allowed < 0) {
        r.outcome = FillOutcome::Impossible;
        return r;
    }
    Filler f(L, W, l, w, static_cast<int>(allowed), nodes);
    r.outcome = f.Run(r.placements);
    return r;
}

} // namespace velcaro::pattern::detail
