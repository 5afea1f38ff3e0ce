// The search fills the grid column by column (x outer, y inner). Every row is filled as a
// prefix, so the state is the filled length of each row; the first free cell is in the
// shortest row, lowest first. There a box starts (either way round) or the cell is given up as
// waste. Any packing can be built this way, so a search that ends without reaching the count
// proves the count impossible. States known to fail are remembered with the waste they failed
// at: the same rows with as much waste or more fail too.
#include "stowage/pattern/Fill.h"

#include <algorithm>
#include <cstdint>

namespace velcaro::pattern::detail {
namespace {

// Failed states kept at most (memory stays in the tens of megabytes).
constexpr std::size_t kMaxRemembered = 400'000;

// The failed states, each with the least waste it failed at. Looked up once per search step,
// so no allocation per step: the rows of every state are kept in one pool, and an
// open-addressing table (linear probing, grown at half full) holds their hashes and places.
// Keys are compared in full: a state is never taken for another.
class FailedStates {
public:
    explicit FailedStates(std::size_t width) : width_(width) {}

    static std::uint64_t Hash(const std::vector<int>& rows) {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (const int v : rows)
            h = (h ^ static_cast<std::uint64_t>(v)) * 0x100000001b3ull;
        return h ^ (h >> 31);
    }

    // The least waste these rows failed at, or -1 when not known to fail.
    int Find(const std::vector<int>& rows, std::uint64_t hash) const {
        const std::size_t k = Slot(rows, hash);
        return k == kNone || entry_[k] == 0 ? -1 : waste_[entry_[k] - 1];
    }

    std::size_t Size() const { return waste_.size(); }

    void Remember(const std::vector<int>& rows, std::uint64_t hash, int waste) {
        if (2 * (Size() + 1) > entry_.size())
            Grow();
        const std::size_t k = Slot(rows, hash);
        if (entry_[k] != 0) {
            int& known = waste_[entry_[k] - 1];
            known = std::min(known, waste);
            return;
        }
        pool_.insert(pool_.end(), rows.begin(), rows.end());
        waste_.push_back(waste);
        hash_[k] = hash;
        entry_[k] = static_cast<std::uint32_t>(waste_.size());
    }

private:
    static constexpr std::size_t kNone = ~std::size_t{0};

    // The slot holding these rows, or the free slot where they would go.
    std::size_t Slot(const std::vector<int>& rows, std::uint64_t hash) const {
        if (entry_.empty())
            return kNone;
        const std::size_t mask = entry_.size() - 1;
        for (std::size_t k = static_cast<std::size_t>(hash) & mask;; k = (k + 1) & mask) {
            if (entry_[k] == 0)
                return k;
            if (hash_[k] == hash &&
                std::equal(rows.begin(), rows.end(),
                           pool_.begin() + static_cast<std::ptrdiff_t>((entry_[k] - 1) * width_)))
                return k;
        }
    }

    void Grow() {
        const std::size_t size = std::max<std::size_t>(1024, 2 * entry_.size());
        std::vector<std::uint64_t> hashes(size, 0);
        std::vector<std::uint32_t> entries(size, 0);
        for (std::size_t k = 0; k < entry_.size(); ++k) {
            if (entry_[k] == 0)
                continue;
            std::size_t j = static_cast<std::size_t>(hash_[k]) & (size - 1);
            while (entries[j] != 0)
                j = (j + 1) & (size - 1);
            hashes[j] = hash_[k];
            entries[j] = entry_[k];
        }
        hash_.swap(hashes);
        entry_.swap(entries);
    }

    std::size_t width_;
    std::vector<std::uint64_t> hash_;
    std::vector<std::uint32_t> entry_; // 1 + index of the state; 0 for a free slot
    std::vector<int> waste_;
    std::vector<std::uint16_t> pool_; // the rows of state n at n · width (sides up to 4096)
};

class Filler {
public:
    Filler(int L, int W, int l, int w, int allowedWaste, std::int64_t& nodes)
        : L_(L), W_(W), l_(l), w_(w), allowed_(allowedWaste), nodes_(nodes), rows_(W, 0),
          rowWaste_(static_cast<std::size_t>(L) + 1, 0), failed_(static_cast<std::size_t>(W)) {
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
        future_ = W * rowWaste_[L];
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
        if (waste + future_ > allowed_)
            return FillOutcome::Impossible;
        const auto low = std::min_element(rows_.begin(), rows_.end());
        const int x = *low;
        if (x == L_)
            return FillOutcome::Found;
        const int y = static_cast<int>(low - rows_.begin());
        const std::uint64_t key = FailedStates::Hash(rows_);
        if (const int known = failed_.Find(rows_, key); known >= 0 && waste >= known)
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
            SetRows(y, b, x + a);
            placed_.push_back({x, y, a, b});
            const FillOutcome o = Step(waste);
            if (o == FillOutcome::Found)
                return o;
            placed_.pop_back();
            SetRows(y, b, x);
            if (o == FillOutcome::GaveUp)
                return o;
        }
        if (waste < allowed_) {
            SetRows(y, 1, x + 1);
            const FillOutcome o = Step(waste + 1);
            SetRows(y, 1, x);
            if (o != FillOutcome::Impossible)
                return o;
        }
        if (failed_.Size() < kMaxRemembered)
            failed_.Remember(rows_, key, waste);
        return FillOutcome::Impossible;
    }

    // Rows y … y + n − 1 filled up to x, keeping the waste still to come up to date.
    void SetRows(int y, int n, int x) {
        for (int k = y; k < y + n; ++k) {
            future_ += rowWaste_[L_ - x] - rowWaste_[L_ - rows_[k]];
            rows_[k] = x;
        }
    }

    int L_, W_, l_, w_;
    int allowed_;
    std::int64_t& nodes_;
    std::vector<int> rows_;
    std::vector<int> rowWaste_;
    std::vector<Placement> placed_;
    FailedStates failed_;
    int future_ = 0; // cells of the rows that no box can cover, summed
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
