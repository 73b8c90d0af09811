// Speed of cutting the tooth forms: both outlines of the start pair, closed
// over all teeth, at a chord tolerance of 1 micron.
#include "start_values.h"
#include "store_calculation.h"
#include "tooth_form.h"

#include <benchmark/benchmark.h>

namespace {

void BothOutlinesOfTheStartPair(benchmark::State& state) {
    const gear::TGearInput in = gear::testing::StartValues();
    const auto basic = gear::CalculateBasicGeometry(in).store;
    const auto g = gear::CalculateStore(in, {basic.D1, basic.D2}).store;
    std::size_t points = 0;
    for (auto _ : state) {
        const auto pinion = gear::form::CutToothForm(g, gear::form::Member::Pinion);
        const auto wheel = gear::form::CutToothForm(g, gear::form::Member::Wheel);
        points = pinion.outline.size() + wheel.outline.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BothOutlinesOfTheStartPair)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
