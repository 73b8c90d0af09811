// Speed of the calculation: the common case, the searches at their largest
// targets and the hostile inputs that stop at the work bounds.
#include "elementary.h"
#include "faults.h"
#include "report.h"
#include "start_values.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using gear::testing::StartValues;

// One press of "Вперед" on each of the two calculating pages.
void RunWhole(const gear::TGearInput& in, benchmark::State& state) {
    try {
        gear::testing::RunAsWizard(in);
        gear::LineListSink report;
        gear::BuildReport(report, gear::ReportSections{});
        benchmark::DoNotOptimize(report.lines.data());
    } catch (const gear::GearError& e) {
        state.SetLabel(e.what());
    }
}

void WholeCalculationAndReport(benchmark::State& state) {
    const auto in = StartValues();
    for (auto _ : state)
        RunWhole(in, state);
}
BENCHMARK(WholeCalculationAndReport);

void InvoluteInverseTarget(benchmark::State& state) {
    const double target = static_cast<double>(state.range(0)) / 1e4;
    for (auto _ : state)
        benchmark::DoNotOptimize(gear::InvoluteInverse(target));
}
// 0.0149: 20 degrees; 1e5 is the largest target the design still expects.
BENCHMARK(InvoluteInverseTarget)
    ->Arg(149)
    ->Arg(10000)
    ->Arg(1000000000)
    ->Unit(benchmark::kMillisecond);

void InvoluteInverseAtTheBound(benchmark::State& state) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(gear::InvoluteInverse(1e16));
        } catch (const gear::SearchLimitError&) {
        }
    }
}
BENCHMARK(InvoluteInverseAtTheBound)->Unit(benchmark::kMillisecond);

// Entries the wizard accepts that once ran for days.
void HostileWholeCalculation(benchmark::State& state) {
    auto in = StartValues();
    switch (state.range(0)) {
    case 0:
        in.M = 0;
        break;
    case 1:
        in.M = -1;
        break;
    case 2:
        in.Alpha = 90;
        break;
    case 3:
        in.Alpha = 120;
        break;
    case 4:
        in.Beta = -16;
        break;
    case 5:
        in.Alpha = 90;
        in.X1 = 0.5;
        break;
    // Three searches (working angle, both roller angles) each close to the bound.
    case 6:
        in.Beta = 0;
        in.Alpha = 89.99971;
        break;
    case 7:
        in.Beta = 0;
        in.Alpha = 89.9997;
        break;
    default:
        break;
    }
    for (auto _ : state)
        RunWhole(in, state);
}
BENCHMARK(HostileWholeCalculation)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
