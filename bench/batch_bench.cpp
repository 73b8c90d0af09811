// The command line's batch: calculation files as JSON Lines in, one JSON
// result with every quantity and the report out, as `korvel-cli --json -`
// runs it; and its parts, to see where the time goes. Run by hand:
//   build/dev/bench/batch_bench
#include "calc_batch.h"
#include "calc_file.h"
#include "result_json.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <streambuf>

namespace {

// The start pair; with a helix angle given, that pair at that angle.
std::string StartPairLine(const char* beta = nullptr) {
    gear::file::CalcFile file = gear::file::StartFile('.');
    *file.Text("eDy1") = "145.078";
    *file.Text("eDy2") = "450.926";
    if (beta) *file.Text("eB") = beta;
    std::string line;
    for (const char c : gear::file::Write(file))
        if (c != '\n') line += c;
    return line;
}

// Takes what is written and forgets it, as a pipe to a fast reader would.
class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The batch over `input`, `lines` lines, its output forgotten.
void RunBatch(benchmark::State& state, const std::string& input, int lines) {
    Discard sink;
    std::ostream out(&sink), err(&sink);
    gear::file::RunOptions options;
    options.json = true;
    for (auto _ : state) {
        std::istringstream in(input);
        const auto counts = gear::file::RunJsonLines(in, out, err, options);
        benchmark::DoNotOptimize(counts);
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_BatchJsonLines(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    std::string input;
    const std::string line = StartPairLine();
    for (int i = 0; i < lines; ++i)
        input.append(line).append("\n");
    RunBatch(state, input, lines);
}
BENCHMARK(BM_BatchJsonLines)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same with every pair its own: the start pair at helix angles 16.000°
// to 16.999°, so that every angle of the calculation differs from line to
// line and no value the engine keeps from the line before is of use.
void BM_BatchJsonLinesVaried(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    std::string input;
    for (int i = 0; i < lines; ++i) {
        char beta[16];
        std::snprintf(beta, sizeof beta, "16.%03d", i % 1000);
        input.append(StartPairLine(beta)).append("\n");
    }
    RunBatch(state, input, lines);
}
BENCHMARK(BM_BatchJsonLinesVaried)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state) {
    const std::string line = StartPairLine();
    for (auto _ : state)
        benchmark::DoNotOptimize(gear::file::Read(line, '.'));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadFile);

void BM_CalculateWithReport(benchmark::State& state) {
    const auto file = std::get<gear::file::CalcFile>(gear::file::Read(StartPairLine(), '.'));
    for (auto _ : state)
        benchmark::DoNotOptimize(gear::file::Calculate(file));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculateWithReport);

// The batch's own parts: the calculation without the report's lines, and the
// JSON with the report composed from the store straight into it.
void BM_CalculateStoreOnly(benchmark::State& state) {
    const auto file = std::get<gear::file::CalcFile>(gear::file::Read(StartPairLine(), '.'));
    for (auto _ : state)
        benchmark::DoNotOptimize(gear::file::CalculateWithoutReport(file));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculateStoreOnly);

void BM_WriteResultJsonComposingReport(benchmark::State& state) {
    const auto file = std::get<gear::file::CalcFile>(gear::file::Read(StartPairLine(), '.'));
    const auto result = gear::file::CalculateWithoutReport(file);
    std::string out;
    for (auto _ : state) {
        out.clear();
        gear::file::AppendResultJson(out, "строка 1", result, file);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteResultJsonComposingReport);

void BM_WriteResultJson(benchmark::State& state) {
    const auto file = std::get<gear::file::CalcFile>(gear::file::Read(StartPairLine(), '.'));
    const auto result = gear::file::Calculate(file);
    std::string out;
    for (auto _ : state) {
        out.clear();
        gear::file::AppendResultJson(out, "строка 1", result);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteResultJson);

} // namespace

BENCHMARK_MAIN();
