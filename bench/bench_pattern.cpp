// The pattern solver over seeded samples of the pallet loading problem's classic classes and
// over real floors. Cover I: W <= L <= 2W, w <= l <= 4w, 1 to 50 boxes by area; Cover II the
// same with 51 to 100. Instances are drawn in millimetre-like sizes, so many are equivalent
// to each other; the cache of solved instances is emptied before every solve, so each time is
// a whole solve. Counters: instances, share proven optimal by the solver's own bound,
// instances left below their bound (the most that can be below the optimum), median and
// largest processor time per instance; and, on a second pass over the first thousand with the
// cache kept, the same times as a ranking of containers sees them.
//
// BM_RealFloors prints one line per floor and carton (count, bound, proof, time) on its first
// run: the figures of docs/pattern.md.
#include "stowage/pattern/Pattern.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <time.h>
#include <vector>

namespace {

using Instance = std::array<int, 4>;

std::vector<Instance> CoverInstances(std::size_t count, std::int64_t fewest, std::int64_t most,
                                     unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Instance> out;
    while (out.size() < count) {
        const int w = std::uniform_int_distribution(10, 400)(random);
        const int l = std::uniform_int_distribution(w, 4 * w)(random);
        const int W = std::uniform_int_distribution(w, 12 * l)(random);
        const int L = std::uniform_int_distribution(W, 2 * W)(random);
        const std::int64_t ratio = std::int64_t{L} * W / (std::int64_t{l} * w);
        if (ratio >= fewest && ratio <= most && l <= L)
            out.push_back({L, W, l, w});
    }
    return out;
}

// Processor time of this thread, in milliseconds: the figures hold on a shared machine, where
// the wall clock also counts the other programs' turns.
double Now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void Report(benchmark::State& state, std::vector<double>& ms, const char* prefix) {
    std::sort(ms.begin(), ms.end());
    state.counters[std::string(prefix) + "median_ms"] = ms[ms.size() / 2];
    state.counters[std::string(prefix) + "p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters[std::string(prefix) + "max_ms"] = ms.back();
}

void RunSample(benchmark::State& state, const std::vector<Instance>& instances) {
    std::vector<double> cold, warm;
    std::size_t proven = 0, over100 = 0;
    std::int64_t gap = 0;
    for (auto _ : state) {
        cold.clear();
        warm.clear();
        proven = over100 = 0;
        gap = 0;
        for (const auto& [L, W, l, w] : instances) {
            velcaro::pattern::ClearSolvedCache();
            const double start = Now();
            const auto r = velcaro::pattern::Solve(L, W, l, w);
            cold.push_back(Now() - start);
            benchmark::DoNotOptimize(r.count);
            proven += r.provenOptimal ? 1 : 0;
            over100 += cold.back() > 100 ? 1 : 0;
            gap += r.Gap();
        }
        // With the cache kept, as the ranking of containers asks, on the first thousand: one
        // pass fills it, the next is timed.
        velcaro::pattern::ClearSolvedCache();
        const auto some = instances.begin() + std::min<std::ptrdiff_t>(1000, std::ssize(instances));
        for (auto it = instances.begin(); it != some; ++it)
            benchmark::DoNotOptimize(
                velcaro::pattern::Solve((*it)[0], (*it)[1], (*it)[2], (*it)[3]).count);
        for (auto it = instances.begin(); it != some; ++it) {
            const auto& [L, W, l, w] = *it;
            const double start = Now();
            benchmark::DoNotOptimize(velcaro::pattern::Solve(L, W, l, w).count);
            warm.push_back(Now() - start);
        }
    }
    const auto n = static_cast<double>(instances.size());
    state.counters["instances"] = n;
    state.counters["proven_pct"] = 100.0 * static_cast<double>(proven) / n;
    state.counters["below_bound"] = n - static_cast<double>(proven);
    state.counters["boxes_short_at_most"] = static_cast<double>(gap);
    state.counters["over_100ms"] = static_cast<double>(over100);
    Report(state, cold, "");
    Report(state, warm, "cached_");
}

void BM_CoverOne(benchmark::State& state) {
    RunSample(state, CoverInstances(10'000, 1, 50, 1998));
}
BENCHMARK(BM_CoverOne)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CoverTwo(benchmark::State& state) {
    RunSample(state, CoverInstances(1'000, 51, 100, 2010));
}
BENCHMARK(BM_CoverTwo)->Iterations(1)->Unit(benchmark::kSecond);

// EUR pallets and a truck floor with cartons from 200 × 150 to 600 × 400 in 50 mm steps.
void BM_RealFloors(benchmark::State& state) {
    const std::array<std::array<int, 2>, 3> floors{{{1200, 800}, {1200, 1000}, {13600, 2480}}};
    std::vector<double> ms;
    std::size_t proven = 0, total = 0;
    bool print = true;
    for (auto _ : state) {
        ms.clear();
        proven = total = 0;
        for (const auto& [L, W] : floors)
            for (int l = 200; l <= 600; l += 50)
                for (int w = 150; w <= std::min(l, 400); w += 50) {
                    velcaro::pattern::ClearSolvedCache();
                    const double start = Now();
                    const auto r = velcaro::pattern::Solve(L, W, l, w);
                    ms.push_back(Now() - start);
                    ++total;
                    proven += r.provenOptimal ? 1 : 0;
                    if (print)
                        std::printf("%d x %d  %d x %d  %d  bound %d  %s  %.1f ms\n", L, W, l, w,
                                    r.count, r.upperBound, velcaro::pattern::ProofName(r.proof),
                                    ms.back());
                }
        print = false;
    }
    state.counters["instances"] = static_cast<double>(total);
    state.counters["proven_pct"] = 100.0 * static_cast<double>(proven) / static_cast<double>(total);
    Report(state, ms, "");
}
BENCHMARK(BM_RealFloors)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
