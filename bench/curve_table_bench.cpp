// Reading a curve table for tonark import: the cost over the number of
// density columns (50 rows each) should grow as the columns do, and a table
// far wider than a series is refused at its header, whatever its width. The
// contrast index and G-bar of a fitted film curve, which tonark develop reads
// for every strip, are timed beside it.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTONARK_TESTS=OFF -DTONARK_BENCH=ON
//   cmake --build build/bench --target bench_curve_table_bench -j2
//   build/bench/bench_curve_table_bench
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

#include "dataset/curve_table.h"
#include "model/contrast_measures.h"

namespace tonark {
namespace {

std::string Table(int columns, int rows) {
  std::string text = "He";
  for (int c = 0; c < columns; ++c) text += "," + std::to_string(c % 30 + 1) + " min";
  text += "\n";
  for (int r = 0; r < rows; ++r) {
    text += std::to_string(0.15 * r);
    for (int c = 0; c < columns; ++c) text += "," + std::to_string(0.1 + 0.05 * r);
    text += "\n";
  }
  return text;
}

void BM_ReadCurveTable(benchmark::State& state) {
  const std::string text = Table(static_cast<int>(state.range(0)), 50);
  for (auto _ : state) {
    CurveTable table = ReadCurveTable(text, "bench.csv");
    benchmark::DoNotOptimize(table);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadCurveTable)->RangeMultiplier(2)->Range(4, kMaxCurveColumns)->Complexity();

// 20,000 columns, one row: refused at the header.
void BM_RefuseWideTable(benchmark::State& state) {
  const std::string text = Table(20000, 1);
  for (auto _ : state) {
    CurveTable table = ReadCurveTable(text, "bench.csv");
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_RefuseWideTable);

void BM_ContrastIndexAndGBar(benchmark::State& state) {
  const ModelParameters film{0.9, 0.066, 2.1, 0.013, 1.9, 0.0025, 1.8, 0.16};
  std::array<double, 21> exposures{};
  for (std::size_t i = 0; i < exposures.size(); ++i) exposures[i] = std::pow(10.0, 0.15 * i);
  for (auto _ : state) {
    ContrastFigures figures = ComputeContrastFigures(exposures, 21, film, 0.0);
    benchmark::DoNotOptimize(figures);
  }
}
BENCHMARK(BM_ContrastIndexAndGBar);

}  // namespace
}  // namespace tonark

BENCHMARK_MAIN();
