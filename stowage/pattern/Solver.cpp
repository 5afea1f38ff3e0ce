// The solver works on "normalised" sizes only: a rectangle side is always reduced to the
// largest combination a·l + b·w not above it, because any packing can be pushed towards the
// origin until every box edge sits on such a combination. The combinations up to the longer
// side, ascending, are the raster X; a sub-rectangle is a pair of indices into X.
//
// Solve first reduces the instance to its smallest equivalent (Reduce.h), bounds it over a
// sample of equivalent instances (BestBound), solves that (SolveReduced, remembered in a
// process-wide cache) and carries the pattern back to the caller's sizes. The bounds of
// equivalent instances also work inside the search: the whole rectangle's stops every stage,
// and a sub-rectangle searched below its own bound gets its class's (Search::Sharpen).
//
// Four stages (and a fifth on small rectangles, CloseTheGap, tried briefly after stage 2 and
// again at the end), each stopping as soon as the upper bound is reached:
//  1. the best one-orientation grid;
//  2. the exact best guillotine pattern, by dynamic programming over X × X (cuts at
//     combinations; a cut past the middle is never better than its mirror);
//  3. the recursive five-block (pinwheel) partition: a rectangle is split into four blocks
//     around a central one, in both turning senses, each block solved one level shallower,
//     and guillotine cuts at the same level combine the results. Level 0 is stage 2.
//     Subproblems are memoised per level; a partition is dropped as soon as the bounds of
//     its blocks cannot beat the best count already found;
//  4. the L-approach: L-shaped pieces cut into two L-shaped or rectangular pieces,
//     recursively (LSearch below), starting from what stage 3 found for every rectangle.
#include "stowage/pattern/Bounds.h"
#include "stowage/pattern/Fill.h"
#include "stowage/pattern/Pattern.h"
#include "stowage/pattern/Reduce.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace velcaro::pattern {
namespace {

using detail::Grid;

// Levels of nested five-block partitions above the guillotine level.
constexpr int kLevels = 3;
// Partitions and cuts examined by stage 3 at most: keeps the worst instance well under a
// second while leaving every literature-sized instance untouched.
constexpr std::int64_t kBudget = 500'000;
// Stage 5 on rectangles of at most this many cells (after dividing out the common divisor of
// the box sides), with this many search steps in all.
constexpr std::int64_t kMaxFillCells = 4096;
constexpr std::int64_t kFirstFillNodes = 5000;
constexpr std::int64_t kLastFillNodes = 150000;
// Stage 2 and 3 tables only for rasters small enough (roughly 3·10^7 guillotine steps).
constexpr std::int64_t kMaxRaster = 1500;
constexpr std::int64_t kMaxGuillotineWork = 120'000'000;

// Every a·l + b·w <= limit, ascending (starts with 0).
std::vector<int> Combinations(int limit, int l, int w) {
    std::vector<char> reach(static_cast<std::size_t>(limit) + 1, 0);
    reach[0] = 1;
    std::vector<int> out;
    for (int v = 0; v <= limit; ++v) {
        if (!reach[v])
            continue;
        out.push_back(v);
        if (l <= limit - v)
            reach[v + l] = 1;
        if (w <= limit - v)
            reach[v + w] = 1;
    }
    return out;
}

// Index of the largest element of sorted X not above v (X[0] == 0 <= v).
int Floor(const std::vector<int>& X, int v) {
    return static_cast<int>(std::upper_bound(X.begin(), X.end(), v) - X.begin()) - 1;
}

void EmitGrid(int x0, int y0, int sizeL, int sizeW, int a, int b, std::vector<Placement>& out) {
    for (int x = 0; x + a <= sizeL; x += a)
        for (int y = 0; y + b <= sizeW; y += b)
            out.push_back({x0 + x, y0 + y, a, b});
}

// The better orientation of a grid in sizeL × sizeW.
void EmitBestGrid(int x0, int y0, int sizeL, int sizeW, int l, int w, std::vector<Placement>& out) {
    if (detail::Fit(sizeL, sizeW, l, w) >= detail::Fit(sizeL, sizeW, w, l))
        EmitGrid(x0, y0, sizeL, sizeW, l, w, out);
    else
        EmitGrid(x0, y0, sizeL, sizeW, w, l, out);
}

enum class Kind : std::uint8_t {
    Empty,     // nothing fits
    Straight,  // grid, l along L
    Turned,    // grid, w along L
    CutAlongL, // a: index of the cut position along L
    CutAlongW, // a: index of the cut position along W
    PinwheelA, // a, b: cut positions along L; c, d: along W (see Blocks)
    PinwheelB, // the mirror turning sense
    Inherit,   // the shallower level's pattern
};

struct Step {
    Kind kind = Kind::Empty;
    int a = 0, b = 0, c = 0, d = 0;
};

struct Block {
    int i, j;   // sizes, as indices into X
    int dx, dy; // lower-left corner, as offsets in mm within the parent
};

// The best bound of the equivalence class of X × Y with the box l × w (l >= w), over a few
// equivalent instances: sharper than a sub-rectangle's own area and Barnes bounds.
int ClassBound(int X, int Y, int l, int w);

class Search {
public:
    Search(std::vector<int> X, int nL, int nW, int l, int w)
        : X_(std::move(X)), n_(std::max(nL, nW)), nW_(nW), l_(l), w_(w) {
        diff_.resize(static_cast<std::size_t>(n_) * n_);
        for (int p = 0; p < n_; ++p)
            for (int q = 0; q <= p; ++q)
                diff_[Cell(p, q, n_)] = Floor(X_, X_[p] - X_[q]);
        const std::size_t cells = static_cast<std::size_t>(nL) * nW;
        ub_.resize(cells);
        g_.resize(cells);
        gStep_.resize(cells);
        sharpened_.assign(cells, 0);
        for (int level = 0; level < kLevels; ++level) {
            val_[level].assign(cells, -1);
            step_[level].resize(cells);
        }
        for (int i = 0; i < nL; ++i)
            for (int j = 0; j < nW; ++j)
                FillGuillotine(i, j);
    }

    int Bound(int i, int j) const { return ub_[Cell(i, j, nW_)]; }

    // A sharper bound proven for X[i] × X[j] elsewhere (an equivalent instance's, or the
    // exhaustive search's): every stage then stops as soon as it is reached, instead of
    // searching on for a count that cannot be.
    void Tighten(int i, int j, int bound) {
        int& ub = ub_[Cell(i, j, nW_)];
        ub = std::min(ub, bound);
    }

    // The first time a sub-rectangle below its bound is searched, its bound is sharpened by
    // its equivalence class: a piece that reaches it stops there, and its bound prunes more.
    void Sharpen(int i, int j) {
        const std::size_t c = Cell(i, j, nW_);
        if (sharpened_[c] || g_[c] >= ub_[c])
            return;
        sharpened_[c] = 1;
        ub_[c] = std::min(ub_[c], ClassBound(X_[i], X_[j], l_, w_));
    }

    // Best count found for X[i] × X[j] with `level` nested five-block partitions.
    int Value(int i, int j, int level) {
        const std::size_t c = Cell(i, j, nW_);
        if (level > 0)
            Sharpen(i, j);
        if (level == 0 || g_[c] == ub_[c])
            return g_[c];
        int& memo = val_[level - 1][c];
        if (memo >= 0)
            return memo;
        int best = Value(i, j, level - 1);
        Step step{Kind::Inherit};
        const int ub = ub_[c];
        const auto better = [&](int v, Step s) {
            if (v > best) {
                best = v;
                step = s;
            }
        };
        // Guillotine cuts whose two parts use this level.
        for (int k = 1; k < i && 2 * X_[k] <= X_[i] && best < ub && budget_ > 0; ++k) {
            --budget_;
            const int r = Diff(i, k);
            if (Bound(k, j) + Bound(r, j) <= best)
                continue;
            const int left = Value(k, j, level);
            if (left + Bound(r, j) > best)
                better(left + Value(r, j, level), {Kind::CutAlongL, k});
        }
        for (int k = 1; k < j && 2 * X_[k] <= X_[j] && best < ub && budget_ > 0; ++k) {
            --budget_;
            const int r = Diff(j, k);
            if (Bound(i, k) + Bound(i, r) <= best)
                continue;
            const int low = Value(i, k, level);
            if (low + Bound(i, r) > best)
                better(low + Value(i, r, level), {Kind::CutAlongW, k});
        }
        // Five-block partitions whose blocks use the level below.
        for (int i1 = 1; i1 < i && best < ub; ++i1)
            for (int i2 = i1 + 1; i2 < i && best < ub; ++i2)
                for (int j1 = 1; j1 < j && best < ub; ++j1)
                    for (int j2 = j1 + 1; j2 < j && best < ub; ++j2) {
                        if (budget_ <= 0)
                            goto done;
                        --budget_;
                        for (Kind kind : {Kind::PinwheelA, Kind::PinwheelB}) {
                            const Step s{kind, i1, i2, j1, j2};
                            better(Sum(Blocks(i, j, s), level - 1, best), s);
                        }
                    }
    done:
        memo = best;
        step_[level - 1][c] = step;
        return best;
    }

    // Appends the pattern whose count Value(i, j, level) returned, placed at (x0, y0).
    void Emit(int i, int j, int level, int x0, int y0, std::vector<Placement>& out) const {
        if (i == 0 || j == 0)
            return;
        const std::size_t c = Cell(i, j, nW_);
        Step s = gStep_[c];
        int childLevel = 0;
        if (level > 0 && g_[c] != ub_[c]) {
            if (val_[level - 1][c] < 0)
                throw std::logic_error("pattern: sottoproblema non risolto");
            s = step_[level - 1][c];
            childLevel = level;
            if (s.kind == Kind::Inherit)
                return Emit(i, j, level - 1, x0, y0, out);
        }
        switch (s.kind) {
        case Kind::Empty:
        case Kind::Inherit:
            return;
        case Kind::Straight:
            return EmitGrid(x0, y0, X_[i], X_[j], l_, w_, out);
        case Kind::Turned:
            return EmitGrid(x0, y0, X_[i], X_[j], w_, l_, out);
        case Kind::CutAlongL:
            Emit(s.a, j, childLevel, x0, y0, out);
            return Emit(Diff(i, s.a), j, childLevel, x0 + X_[s.a], y0, out);
        case Kind::CutAlongW:
            Emit(i, s.a, childLevel, x0, y0, out);
            return Emit(i, Diff(j, s.a), childLevel, x0, y0 + X_[s.a], out);
        case Kind::PinwheelA:
        case Kind::PinwheelB:
            for (const Block& b : Blocks(i, j, s))
                Emit(b.i, b.j, level - 1, x0 + b.dx, y0 + b.dy, out);
            return;
        }
    }

    int Guillotine(int i, int j) const { return g_[Cell(i, j, nW_)]; }

    // The best count already found for X[i] × X[j], searching no further, and the level of
    // the pattern that Emit gives for it.
    std::pair<int, int> Known(int i, int j) const {
        const std::size_t c = Cell(i, j, nW_);
        std::pair<int, int> best{g_[c], 0};
        for (int level = 1; level <= kLevels; ++level)
            if (val_[level - 1][c] > best.first)
                best = {val_[level - 1][c], level};
        return best;
    }

    const std::vector<int>& Raster() const { return X_; }
    // Index of the normalised X[p] − X[q], q <= p.
    int Diff(int p, int q) const { return diff_[Cell(p, q, n_)]; }

private:
    static std::size_t Cell(int i, int j, int width) {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(j);
    }

    void FillGuillotine(int i, int j) {
        const std::size_t c = Cell(i, j, nW_);
        const int ub = static_cast<int>(detail::UpperBoundNormalised(X_[i], X_[j], l_, w_));
        ub_[c] = ub;
        const auto straight = detail::Fit(X_[i], X_[j], l_, w_);
        const auto turned = detail::Fit(X_[i], X_[j], w_, l_);
        int best = static_cast<int>(std::max(straight, turned));
        Step step{best == 0 ? Kind::Empty : straight >= turned ? Kind::Straight : Kind::Turned};
        for (int k = 1; k < i && 2 * X_[k] <= X_[i] && best < ub; ++k) {
            const int v = Guillotine(k, j) + Guillotine(Diff(i, k), j);
            if (v > best) {
                best = v;
                step = {Kind::CutAlongL, k};
            }
        }
        for (int k = 1; k < j && 2 * X_[k] <= X_[j] && best < ub; ++k) {
            const int v = Guillotine(i, k) + Guillotine(i, Diff(j, k));
            if (v > best) {
                best = v;
                step = {Kind::CutAlongW, k};
            }
        }
        g_[c] = best;
        gStep_[c] = step;
    }

    // The five blocks of a pinwheel in X[i] × X[j]; a, b cut along L at X[a] < X[b], c, d
    // along W at X[c] < X[d]. Sense A: lower-left block wide, lower-right tall, upper-right
    // wide, upper-left tall; sense B is its mirror image.
    std::array<Block, 5> Blocks(int i, int j, const Step& s) const {
        const int x1 = X_[s.a], x2 = X_[s.b], y1 = X_[s.c], y2 = X_[s.d];
        const Block centre{Diff(s.b, s.a), Diff(s.d, s.c), x1, y1};
        if (s.kind == Kind::PinwheelA)
            return {{{s.b, s.c, 0, 0},
                     {Diff(i, s.b), s.d, x2, 0},
                     {Diff(i, s.a), Diff(j, s.d), x1, y2},
                     {s.a, Diff(j, s.c), 0, y1},
                     centre}};
        return {{{s.a, s.d, 0, 0},
                 {Diff(i, s.a), s.c, x1, 0},
                 {Diff(i, s.b), Diff(j, s.c), x2, y1},
                 {s.b, Diff(j, s.d), 0, y2},
                 centre}};
    }

    // Total of the blocks at `level`, or -1 as soon as their bounds show it cannot beat best.
    int Sum(const std::array<Block, 5>& blocks, int level, int best) {
        std::array<int, 5> bounds{};
        int rest = 0;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            bounds[k] = Bound(blocks[k].i, blocks[k].j);
            rest += bounds[k];
        }
        if (rest <= best)
            return -1;
        int total = 0;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            rest -= bounds[k];
            total += Value(blocks[k].i, blocks[k].j, level);
            if (total + rest <= best)
                return -1;
        }
        return total;
    }

    std::vector<int> X_;
    int n_;
    int nW_;
    int l_;
    int w_;
    std::int64_t budget_ = kBudget;
    std::vector<int> diff_;
    std::vector<int> ub_;
    std::vector<int> g_;
    std::vector<Step> gStep_;
    std::vector<char> sharpened_;
    std::array<std::vector<int>, kLevels> val_;
    std::array<std::vector<Step>, kLevels> step_;
};

// Stage 4, the L-approach (Lins, Lins & Morabito; with raster points as in Birgin, Lobato &
// Morabito): pieces shaped as an L are cut into two pieces, each an L or a rectangle, and
// solved the same way, recursively. An L (X, Y, x, y) is the rectangle X × Y without its
// upper-right corner: the bottom bar X × y and the left bar x × Y (x <= X, y <= Y; x = X or
// y = Y is the rectangle itself). All four sizes are raster indices: pushed down and left,
// every box of a packing of an L rests on combinations too, so each size is normalised down
// as the rectangles' are. The cuts of an L:
//   H1, H2: straight across at a height y' below or above y;  V1, V2: straight up at x';
//   Corner: a cut in two strokes, down from the left bar's top at x'' <= x and across to the
//     right edge at y'' <= y, leaving the L (X, Y, x'', y'') and the L of the corner above it.
// A rectangle starts from the best the earlier stages found for it, and is cut straight or by
// a Corner cut (which takes off its upper-right corner): nested, these make every five-block
// partition at any depth, and patterns no fixed depth of them reaches. Every piece stops at
// its bound; a cut whose pieces' bounds cannot beat the best so far is skipped; the cuts
// examined and the pieces remembered are counted against budgets.
//
// The cuts that leave an L turned over (from the inner corner across and down) are left out:
// measured on the benchmark's instances under the same budget they found nothing the others
// did not, and the steps they took were missed elsewhere.
constexpr std::int64_t kLBudget = 10'000'000;
constexpr std::size_t kLPieces = 1'000'000;

// The L-approach's memo: millions of look-ups of 64-bit keys, so an open-addressing table
// (linear probing, grown at half full) rather than a node per entry.
template <typename Value> class FlatMap {
public:
    const Value* Find(std::uint64_t key) const {
        if (keys_.empty())
            return nullptr;
        for (std::size_t k = Slot(key);; k = (k + 1) & mask_) {
            if (keys_[k] == kFree)
                return nullptr;
            if (keys_[k] == key)
                return &values_[k];
        }
    }

    void Put(std::uint64_t key, const Value& value) {
        if (2 * (size_ + 1) > keys_.size())
            Grow();
        for (std::size_t k = Slot(key);; k = (k + 1) & mask_) {
            if (keys_[k] == kFree) {
                keys_[k] = key;
                values_[k] = value;
                ++size_;
                return;
            }
            if (keys_[k] == key) {
                values_[k] = value;
                return;
            }
        }
    }

    std::size_t Size() const { return size_; }

private:
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};

    std::size_t Slot(std::uint64_t key) const {
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(key >> 20) & mask_;
    }

    void Grow() {
        std::vector<std::uint64_t> keys(std::max<std::size_t>(1024, 2 * keys_.size()), kFree);
        std::vector<Value> values(keys.size());
        keys.swap(keys_);
        values.swap(values_);
        mask_ = keys_.size() - 1;
        size_ = 0;
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (keys[k] != kFree)
                Put(keys[k], values[k]);
    }

    std::vector<std::uint64_t> keys_;
    std::vector<Value> values_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

class LSearch {
public:
    LSearch(Search& search, int l, int w) : s_(search), X_(search.Raster()), l_(l), w_(w) {}

    int Value(int I, int J, int i, int j) {
        const Piece p = Normal(I, J, i, j);
        if (p.I == 0)
            return 0;
        const std::uint64_t key = Key(p);
        if (const Entry* known = memo_.Find(key))
            return known->value;
        const bool rectangle = p.i == p.I;
        Entry e;
        if (rectangle) {
            s_.Sharpen(p.I, p.J);
            const auto [known, level] = s_.Known(p.I, p.J);
            e = {known, Move::Known, level, 0};
        }
        const int ub = Bound(p);
        const auto consider = [&](Move m, int a, int b, const Piece& first, const Piece& second) {
            if (e.value >= ub || budget_ <= 0 || memo_.Size() >= kLPieces)
                return;
            --budget_;
            const int ub2 = Bound(second);
            if (Bound(first) + ub2 <= e.value)
                return;
            const int v1 = Value(first.I, first.J, first.i, first.j);
            if (v1 + ub2 <= e.value)
                return;
            const int v = v1 + Value(second.I, second.J, second.i, second.j);
            if (v > e.value)
                e = {v, m, a, b};
        };
        const int I0 = p.I, J0 = p.J, i0 = p.i, j0 = p.j;
        if (!rectangle) {
            // The two bars as rectangles first: a count to beat at once.
            consider(Move::H2, j0, 0, {I0, j0, i0, j0}, Rect(i0, Diff(J0, j0)));
            consider(Move::V2, i0, 0, {i0, J0, i0, j0}, Rect(Diff(I0, i0), j0));
        }
        // Straight cuts; on a rectangle the mirror of a cut past the middle is the same cut.
        for (int k = 1; k < j0; ++k) {
            if (rectangle && 2 * X_[k] > X_[J0])
                break;
            consider(Move::H1, k, 0, Rect(I0, k), {I0, Diff(J0, k), i0, Diff(j0, k)});
        }
        for (int k = 1; k < i0; ++k) {
            if (rectangle && 2 * X_[k] > X_[I0])
                break;
            consider(Move::V1, k, 0, Rect(k, J0), {Diff(I0, k), J0, Diff(i0, k), j0});
        }
        if (!rectangle) {
            for (int k = j0 + 1; k < J0; ++k)
                consider(Move::H2, k, 0, {I0, k, i0, j0}, Rect(i0, Diff(J0, k)));
            for (int k = i0 + 1; k < I0; ++k)
                consider(Move::V2, k, 0, {k, J0, i0, j0}, Rect(Diff(I0, k), j0));
        }
        // On a rectangle a cut along its edge is a straight cut, already tried.
        const int lastA = rectangle ? i0 - 1 : i0;
        const int lastB = rectangle ? j0 - 1 : j0;
        for (int a = 1; a <= lastA; ++a)
            for (int b = 1; b <= lastB; ++b)
                if (a != i0 || b != j0)
                    consider(Move::Corner, a, b, {I0, J0, a, b},
                             {Diff(I0, a), Diff(J0, b), Diff(i0, a), Diff(j0, b)});
        memo_.Put(key, e);
        return e.value;
    }

    // The boxes of the piece's best pattern, in the piece's own frame.
    std::vector<Placement> Emit(int I, int J, int i, int j) const {
        const Piece p = Normal(I, J, i, j);
        std::vector<Placement> out;
        if (p.I == 0)
            return out;
        const Entry* found = memo_.Find(Key(p));
        if (found == nullptr)
            throw std::logic_error("pattern: pezzo a L non risolto");
        const Entry& e = *found;
        const int I0 = p.I, J0 = p.J, i0 = p.i, j0 = p.j;
        const auto put = [&](const Piece& q, int dx, int dy) {
            for (Placement b : Emit(q.I, q.J, q.i, q.j)) {
                b.x += dx;
                b.y += dy;
                out.push_back(b);
            }
        };
        switch (e.move) {
        case Move::Known:
            s_.Emit(I0, J0, e.a, 0, 0, out);
            break;
        case Move::H1:
            put(Rect(I0, e.a), 0, 0);
            put({I0, Diff(J0, e.a), i0, Diff(j0, e.a)}, 0, X_[e.a]);
            break;
        case Move::H2:
            put({I0, e.a, i0, j0}, 0, 0);
            put(Rect(i0, Diff(J0, e.a)), 0, X_[e.a]);
            break;
        case Move::V1:
            put(Rect(e.a, J0), 0, 0);
            put({Diff(I0, e.a), J0, Diff(i0, e.a), j0}, X_[e.a], 0);
            break;
        case Move::V2:
            put({e.a, J0, i0, j0}, 0, 0);
            put(Rect(Diff(I0, e.a), j0), X_[e.a], 0);
            break;
        case Move::Corner:
            put({I0, J0, e.a, e.b}, 0, 0);
            put({Diff(I0, e.a), Diff(J0, e.b), Diff(i0, e.a), Diff(j0, e.b)}, X_[e.a], X_[e.b]);
            break;
        }
        return out;
    }

private:
    struct Piece {
        int I = 0, J = 0, i = 0, j = 0;
    };
    enum class Move : std::uint8_t { Known, H1, H2, V1, V2, Corner };
    struct Entry {
        int value = 0;
        Move move = Move::Known;
        int a = 0, b = 0; // cut positions; for Known, the stage-3 level
    };

    static Piece Rect(int I, int J) { return {I, J, I, J}; }

    // An L whose bar is as wide as the whole is a rectangle; a bar of no width leaves the
    // other bar alone; a piece with no side holds nothing (all zero).
    static Piece Normal(int I, int J, int i, int j) {
        if (i >= I || j >= J)
            i = I, j = J;
        else if (i == 0)
            J = j, i = I;
        else if (j == 0)
            I = i, j = J;
        if (I == 0 || J == 0)
            return {};
        return {I, J, i, j};
    }

    // The four indices as digits in base |X| (at most 1500^4: far inside 64 bits).
    std::uint64_t Key(const Piece& p) const {
        std::uint64_t key = 0;
        for (const int v : {p.I, p.J, p.i, p.j})
            key = key * X_.size() + static_cast<std::uint64_t>(v);
        return key;
    }

    int Diff(int p, int q) const { return s_.Diff(p, q); }

    // The rectangle's bound, and for an L the boxes its area holds.
    int Bound(const Piece& p) const {
        const Piece q = Normal(p.I, p.J, p.i, p.j);
        if (q.I == 0)
            return 0;
        const int rect = s_.Bound(q.I, q.J);
        if (q.i == q.I)
            return rect;
        const std::int64_t area =
            std::int64_t{X_[q.I]} * X_[q.j] + std::int64_t{X_[q.i]} * (X_[q.J] - X_[q.j]);
        return static_cast<int>(std::min<std::int64_t>(rect, BoxesInArea(area)));
    }

    // area / (l·w), by the reciprocal and a correction (a division per cut is much of a cut's
    // cost): exact, as the correction moves the quotient to the one integer that fits.
    std::int64_t BoxesInArea(std::int64_t area) const {
        auto q = static_cast<std::int64_t>(static_cast<double>(area) * inverseBox_);
        while (q > 0 && q * box_ > area)
            --q;
        while ((q + 1) * box_ <= area)
            ++q;
        return q;
    }

    Search& s_;
    const std::vector<int>& X_;
    int l_;
    int w_;
    std::int64_t box_ = std::int64_t{l_} * w_;
    double inverseBox_ = 1.0 / static_cast<double>(box_);
    std::int64_t budget_ = kLBudget;
    FlatMap<Entry> memo_;
};

// For rasters too large for the tables: the best split into two grids, by one cut anywhere
// along either side (a single grid is the cut at 0).
Result TwoGrids(const std::vector<int>& X, int Ln, int Wn, int l, int w) {
    std::int64_t best = -1;
    bool alongL = true;
    int cut = 0;
    for (int x : X) {
        if (x <= Ln) {
            const auto v = Grid(x, Wn, l, w) + Grid(Ln - x, Wn, l, w);
            if (v > best)
                best = v, alongL = true, cut = x;
        }
        if (x <= Wn) {
            const auto v = Grid(Ln, x, l, w) + Grid(Ln, Wn - x, l, w);
            if (v > best)
                best = v, alongL = false, cut = x;
        }
    }
    Result r;
    if (alongL) {
        EmitBestGrid(0, 0, cut, Wn, l, w, r.placements);
        EmitBestGrid(cut, 0, Ln - cut, Wn, l, w, r.placements);
    } else {
        EmitBestGrid(0, 0, Ln, cut, l, w, r.placements);
        EmitBestGrid(0, cut, Ln, Wn - cut, l, w, r.placements);
    }
    return r;
}

// Stage 5: on a small rectangle, search for each count between the bound and the one found;
// a search that runs to its end without success lowers the bound.
void CloseTheGap(int Ln, int Wn, int l, int w, std::int64_t nodes, Result& r) {
    const int g = std::gcd(l, w);
    const int Lc = Ln / g, Wc = Wn / g;
    if (std::int64_t{Lc} * Wc > kMaxFillCells)
        return;
    const int found = static_cast<int>(r.placements.size());
    for (int target = r.upperBound; target > found; --target) {
        auto fill = detail::FillTo(Lc, Wc, l / g, w / g, target, nodes);
        if (fill.outcome == detail::FillOutcome::GaveUp)
            return;
        if (fill.outcome == detail::FillOutcome::Impossible) {
            r.upperBound = target - 1;
            continue;
        }
        r.placements.clear();
        for (const Placement& p : fill.placements)
            r.placements.push_back({p.x * g, p.y * g, p.alongL * g, p.alongW * g});
        return;
    }
}

// A bound and what gives it.
struct Bound {
    int value = 0;
    Proof proof = Proof::None;
    Instance on;
};

// Equivalent instances whose area and Barnes bounds are tried beside the reduced one's: box
// ratios p/q inside the class, with denominators from the reduced one's up, at most this many.
constexpr int kEquivalentsTried = 200;
constexpr std::int64_t kDenominatorsTried = 40;

// The smallest bound over the reduced instance and a sample of equivalent ones (all in the
// canonical frame, long box side first). Every equivalent instance has the same optimum, so
// each of their bounds holds; they differ because the rectangle and box change in different
// proportions.
Bound BestBound(const detail::Equivalence& e, int equivalentsTried = kEquivalentsTried,
                std::int64_t denominatorsTried = kDenominatorsTried) {
    const Instance& r = e.reduced;
    const bool straight = r.l <= r.L && r.w <= r.W;
    const bool turned = r.w <= r.L && r.l <= r.W;
    if (!straight && !turned)
        return {0, Proof::NothingFits, r};
    if (!straight || !turned)
        return {static_cast<int>(detail::UpperBoundNormalised(r.L, r.W, r.l, r.w)),
                Proof::OneOrientation, r};
    Bound best{static_cast<int>(detail::AreaBoundNormalised(r.L, r.W, r.l, r.w)), Proof::Area, r};
    const auto consider = [&best](const Instance& on) {
        const auto area = detail::AreaBoundNormalised(on.L, on.W, on.l, on.w);
        if (area < best.value)
            best = {static_cast<int>(area), Proof::Area, on};
        const auto barnes = detail::BarnesBoundNormalised(on.L, on.W, on.l, on.w);
        if (barnes < best.value)
            best = {static_cast<int>(barnes), Proof::Barnes, on};
    };
    consider(r);
    if (!e.exact)
        return best;
    int tried = 0;
    for (std::int64_t q = r.w; q < r.w + denominatorsTried && tried < equivalentsTried; ++q) {
        // p/q strictly inside (lo, hi); an unbounded class is sampled up to three times its
        // lower end.
        const std::int64_t first = e.lo.num * q / e.lo.den + 1;
        const std::int64_t last = e.hi.den == 0 ? first + 2 * q : (e.hi.num * q - 1) / e.hi.den;
        for (std::int64_t p = first; p <= last && tried < equivalentsTried; ++p) {
            if (std::gcd(p, q) != 1 || (p == r.l && q == r.w))
                continue;
            ++tried;
            // A long box side far past the reduced one's can make the sides huge: those
            // instances are skipped (the area of a huge one is no sharper anyway).
            if (e.alongL.Largest(p, q) <= kMaxSide && e.alongW.Largest(p, q) <= kMaxSide)
                consider(e.With(p, q));
        }
    }
    return best;
}

// When the guillotine stage stops below the bound, the costly stages follow: a wider sample
// of equivalent instances first (a fraction of a millisecond), whose bound may end them early.
constexpr int kWiderEquivalentsTried = 600;
constexpr std::int64_t kWiderDenominatorsTried = 120;

// Sub-rectangles are many: a smaller sample of their equivalent instances.
constexpr int kSubEquivalentsTried = 40;

int ClassBound(int X, int Y, int l, int w) {
    return BestBound(detail::Reduce(X, Y, l, w), kSubEquivalentsTried).value;
}

// Solves the reduced instance of e, in its canonical frame.
Result SolveReduced(const detail::Equivalence& e) {
    const int Ln = e.reduced.L, Wn = e.reduced.W, l = e.reduced.l, w = e.reduced.w;
    Result r;
    const Bound bound = BestBound(e);
    r.upperBound = bound.value;
    r.proof = bound.proof;
    r.boundInstance = bound.on;
    r.reduced = e.reduced;
    if (Grid(Ln, Wn, l, w) >= r.upperBound) {
        EmitBestGrid(0, 0, Ln, Wn, l, w, r.placements);
    } else {
        std::vector<int> X = Combinations(std::max(Ln, Wn), l, w);
        const std::int64_t nL = Floor(X, Ln) + 1;
        const std::int64_t nW = Floor(X, Wn) + 1;
        if (std::max(nL, nW) <= kMaxRaster && nL * nW * (nL + nW) <= kMaxGuillotineWork) {
            const int top = static_cast<int>(nL - 1);
            const int right = static_cast<int>(nW - 1);
            Search search(std::move(X), static_cast<int>(nL), static_cast<int>(nW), l, w);
            search.Emit(top, right, 0, 0, 0, r.placements);
            if (search.Guillotine(top, right) < r.upperBound) {
                const Bound wider = BestBound(e, kWiderEquivalentsTried, kWiderDenominatorsTried);
                if (wider.value < r.upperBound) {
                    r.upperBound = wider.value;
                    r.proof = wider.proof;
                    r.boundInstance = wider.on;
                }
            }
            // On a small rectangle the cell-by-cell search settles most gaps at once: it finds
            // the bound's count, or proves it out of reach, before the partitions are tried.
            const int before = r.upperBound;
            search.Tighten(top, right, r.upperBound);
            CloseTheGap(Ln, Wn, l, w, kFirstFillNodes, r);
            search.Tighten(top, right, r.upperBound);
            const auto found = [&r] { return static_cast<int>(r.placements.size()); };
            int level = 0;
            int best = search.Guillotine(top, right);
            for (int next = 1; next <= kLevels && std::max(best, found()) < r.upperBound; ++next) {
                const int v = search.Value(top, right, next);
                if (v > best)
                    best = v, level = next;
            }
            if (best > found()) {
                r.placements.clear();
                search.Emit(top, right, level, 0, 0, r.placements);
            }
            if (found() < r.upperBound) {
                LSearch shapes(search, l, w);
                if (shapes.Value(top, right, top, right) > found())
                    r.placements = shapes.Emit(top, right, top, right);
            }
            if (found() < r.upperBound)
                CloseTheGap(Ln, Wn, l, w, kLastFillNodes, r);
            if (r.upperBound < before) {
                r.proof = Proof::Exhaustive;
                r.boundInstance = e.reduced;
            }
        } else {
            r.placements = TwoGrids(X, Ln, Wn, l, w).placements;
        }
    }
    r.count = static_cast<int>(r.placements.size());
    r.provenOptimal = r.count >= r.upperBound;
    if (r.count > r.upperBound)
        throw std::logic_error("pattern: conteggio oltre il limite superiore");
    if (!r.provenOptimal)
        r.proof = Proof::None;
    return r;
}

struct InstanceHash {
    std::size_t operator()(const Instance& i) const {
        std::uint64_t h = 0;
        for (const int v : {i.L, i.W, i.l, i.w})
            h = h * 1'000'003u + static_cast<std::uint64_t>(v);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// The reduced instances solved so far in this process, with their patterns. The ranking of
// containers asks the same few instances over and over; equivalent instances share an entry.
// Bounded by the placements it holds: when full it starts again empty.
class SolvedCache {
public:
    std::optional<Result> Find(const Instance& key) {
        const std::lock_guard lock(mutex_);
        const auto it = map_.find(key);
        if (it == map_.end())
            return std::nullopt;
        return it->second;
    }

    void Store(const Instance& key, const Result& r) {
        const std::lock_guard lock(mutex_);
        if (r.placements.size() > kMaxPlacements)
            return;
        if (placements_ + r.placements.size() > kMaxPlacements || map_.size() >= kMaxEntries) {
            map_.clear();
            placements_ = 0;
        }
        if (map_.emplace(key, r).second)
            placements_ += r.placements.size();
    }

    void Clear() {
        const std::lock_guard lock(mutex_);
        map_.clear();
        placements_ = 0;
    }

private:
    static constexpr std::size_t kMaxPlacements = 2'000'000; // some 32 MB
    static constexpr std::size_t kMaxEntries = 100'000;
    std::mutex mutex_;
    std::unordered_map<Instance, Result, InstanceHash> map_;
    std::size_t placements_ = 0;
};

SolvedCache& Cache() {
    static SolvedCache cache;
    return cache;
}

// The equivalence class in the canonical frame: long box side first, and the rectangle side
// that reduces to the longer first; swapped tells whether the caller's L and W were exchanged.
detail::Equivalence CanonicalClass(int L, int W, int l, int w, bool& swapped) {
    detail::Equivalence e = detail::Reduce(L, W, std::max(l, w), std::min(l, w));
    swapped = e.reduced.L < e.reduced.W;
    if (swapped) {
        std::swap(e.alongL, e.alongW);
        std::swap(e.reduced.L, e.reduced.W);
    }
    return e;
}

// A canonical instance in the caller's order of sides.
Instance CallerOrder(const Instance& c, bool swapped, bool boxTurned) {
    Instance out = c;
    if (swapped)
        std::swap(out.L, out.W);
    if (boxTurned)
        std::swap(out.l, out.w);
    return out;
}

} // namespace

int UpperBound(int L, int W, int l, int w) {
    CheckInstance(L, W, l, w);
    bool swapped = false;
    return BestBound(CanonicalClass(L, W, l, w, swapped)).value;
}

Instance ReducedInstance(int L, int W, int l, int w) {
    CheckInstance(L, W, l, w);
    bool swapped = false;
    const Instance canonical = CanonicalClass(L, W, l, w, swapped).reduced;
    return CallerOrder(canonical, swapped, l < w);
}

Result Solve(int L, int W, int l, int w) {
    CheckInstance(L, W, l, w);
    bool swapped = false;
    const detail::Equivalence e = CanonicalClass(L, W, l, w, swapped);
    std::optional<Result> known = Cache().Find(e.reduced);
    if (!known) {
        known = SolveReduced(e);
        Cache().Store(e.reduced, *known);
    }
    Result r = std::move(*known);
    const Instance own{swapped ? W : L, swapped ? L : W, std::max(l, w), std::min(l, w)};
    if (!(own == e.reduced))
        r.placements = detail::Transfer(r.placements, e.reduced, own);
    if (!detail::IsValidPacking(r.placements, own) ||
        r.count != static_cast<int>(r.placements.size()))
        throw std::logic_error("pattern: schema riportato alle misure date non valido");
    if (swapped)
        for (Placement& p : r.placements)
            p = {p.y, p.x, p.alongW, p.alongL};
    r.reduced = CallerOrder(e.reduced, swapped, l < w);
    r.boundInstance = CallerOrder(r.boundInstance, swapped, l < w);
    return r;
}

std::string OptimumText(const Result& r) {
    if (r.provenOptimal)
        return "ottimo";
    return "ottimo ± " + std::to_string(r.Gap());
}

const char* ProofName(Proof proof) {
    switch (proof) {
    case Proof::None:
        return "none";
    case Proof::NothingFits:
        return "nothing_fits";
    case Proof::OneOrientation:
        return "one_orientation";
    case Proof::Area:
        return "area";
    case Proof::Barnes:
        return "barnes";
    case Proof::Exhaustive:
        return "exhaustive";
    }
    return "none";
}

void ClearSolvedCache() {
    Cache().Clear();
}

} // namespace velcaro::pattern
