// The pattern solver over 1000 seeded instances of the classic "Cover I" range: at most 50
// boxes by area, boxes at most four times as long as wide, every box fitting the rectangle.
// Counters: median and largest time per instance, and the share of instances whose pattern
// reaches its upper bound (proven optimal).
#include "stowage/pattern/Pattern.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<std::array<int, 4>> CoverOneInstances(std::size_t count) {
    std::mt19937 random(1998);
    std::vector<std::array<int, 4>> out;
    while (out.size() < count) {
        const int w = std::uniform_int_distribution(5, 40)(random);
        const int l = std::uniform_int_distribution(w, 4 * w)(random);
        const int L = std::uniform_int_distribution(l, 50 * l)(random);
        const int W = std::uniform_int_distribution(w, L)(random);
        const std::int64_t ratio = std::int64_t{L} * W / (std::int64_t{l} * w);
        if (ratio >= 1 && ratio <= 50)
            out.push_back({L, W, l, w});
    }
    return out;
}

void BM_CoverOne(benchmark::State& state) {
    const auto instances = CoverOneInstances(1000);
    std::vector<double> seconds;
    std::size_t atBound = 0;
    for (auto _ : state) {
        seconds.clear();
        atBound = 0;
        for (const auto& [L, W, l, w] : instances) {
            const auto start = std::chrono::steady_clock::now();
            const auto result = velcaro::pattern::Solve(L, W, l, w);
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            benchmark::DoNotOptimize(result.count);
            atBound += result.provenOptimal ? 1 : 0;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["max_ms"] = seconds.back() * 1e3;
    state.counters["at_bound"] = static_cast<double>(atBound) / instances.size();
}
BENCHMARK(BM_CoverOne)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
