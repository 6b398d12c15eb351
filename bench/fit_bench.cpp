// The fit side by side with MINPACK's lmder on the twelve measured curves of
// tests/data/delta100-ddx-2017.csv (exposures 10^He, fog = first density):
// both start from the same start estimate and work on the same fit form of
// the model (lmder gets its residuals and Jacobian from the model's own
// FitDensity and FitDensityPartials). The curves the program's iteration
// fits are also timed as one sum; the second chance, for the curves that
// need it, is timed on its own.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTONARK_TESTS=OFF -DTONARK_BENCH=ON
//   cmake --build build/bench --target bench_fit_bench -j2
//   build/bench/bench_fit_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// BM_CorpusWholeFit and BM_CorpusLmder time the whole fit and one lmder on
// the tests' fit corpus, in two parts: the curves the iteration fails on or
// stops at its limit, and the curves it fits.
#include <benchmark/benchmark.h>
#include <cminpack.h>

#include <array>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/fit.h"
#include "model/fit_corpus.h"
#include "model/parameter_calculation.h"
#include "model/second_chance.h"
#include "model/start_estimate.h"

namespace tonark {
namespace {

struct MeasuredCurve {
  std::string name;
  std::array<double, 50> exposures{};
  std::array<double, 50> densities{};
  int pointCount = 0;
  FitVector start{};
  int iterationStatus = kFitFailed;  // of FitParameters from the start estimate
};

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream stream(line);
  std::string cell;
  while (std::getline(stream, cell, ',')) cells.push_back(cell);
  return cells;
}

// The twelve curves, with exposures as the table gives them or, for the
// square-root-of-2 mode, as the program generates them.
std::vector<MeasuredCurve> ReadCurves(bool root2Mode) {
  std::ifstream in(TONARK_SOURCE_DIR "/tests/data/delta100-ddx-2017.csv");
  std::string line;
  std::vector<MeasuredCurve> curves;
  if (!std::getline(in, line)) return curves;
  const std::vector<std::string> header = Cells(line);
  for (std::size_t column = 1; column < header.size(); ++column) curves.push_back({header[column]});
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = Cells(line);
    if (cells.size() != header.size()) continue;
    for (std::size_t column = 1; column < cells.size(); ++column) {
      MeasuredCurve& c = curves[column - 1];
      const auto k = static_cast<std::size_t>(c.pointCount);
      c.exposures[k] = root2Mode ? std::pow(static_cast<double>(std::sqrt(2.0F)), c.pointCount + 2)
                                 : std::pow(10.0, std::stod(cells[0]));
      c.densities[k] = std::stod(cells[column]);
      ++c.pointCount;
    }
  }
  for (MeasuredCurve& c : curves) {
    c.start = EstimateStartParameters(c.exposures, c.densities, c.pointCount, c.densities[0]).parameters;
    c.iterationStatus = FitParameters(c.exposures, c.densities, c.pointCount, c.start).fitStatus;
  }
  return curves;
}

const std::vector<MeasuredCurve>& Curves() {
  static const std::vector<MeasuredCurve> curves = ReadCurves(false);
  return curves;
}

const std::vector<MeasuredCurve>& Root2Curves() {
  static const std::vector<MeasuredCurve> curves = ReadCurves(true);
  return curves;
}

// lmder's view of one curve: residuals FitDensity - density and the Jacobian
// in column-major order.
int FitFormResiduals(void* context, int m, int n, const double* x, double* residuals,
                     double* jacobian, int leadingDimension, int flag) {
  const MeasuredCurve& c = *static_cast<const MeasuredCurve*>(context);
  FitVector p{};
  for (int j = 0; j < n; ++j) p[static_cast<std::size_t>(j)] = x[j];
  for (int i = 0; i < m; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (flag == 1) {
      residuals[i] = FitDensity(c.exposures[k], p) - c.densities[k];
    } else {
      const FitPartials row = FitDensityPartials(c.exposures[k], p);
      for (int j = 0; j < n; ++j) jacobian[j * leadingDimension + i] = row.derivatives[static_cast<std::size_t>(j)];
    }
  }
  return 0;
}

struct LmderRun {
  int info = 0;
  int jacobians = 0;
  double sumOfSquares = 0.0;
};

// lmder with its usual settings: tolerances sqrt(machine epsilon), scaling
// from the Jacobian, step bound factor 100.
LmderRun RunLmder(const MeasuredCurve& c) {
  constexpr int n = 8;
  const int m = c.pointCount;
  std::array<double, n> x = c.start;
  std::array<double, 50> residuals{};
  std::array<double, 50 * n> jacobian{};
  std::array<double, n> diag{}, qtf{}, wa1{}, wa2{}, wa3{};
  std::array<double, 50> wa4{};
  std::array<int, n> ipvt{};
  int nfev = 0;
  LmderRun run;
  const double tolerance = std::sqrt(2.220446049250313e-16);
  run.info = lmder(FitFormResiduals, const_cast<MeasuredCurve*>(&c), m, n, x.data(), residuals.data(),
                   jacobian.data(), m, tolerance, tolerance, 0.0, 100 * (n + 1), diag.data(), 1,
                   100.0, 0, &nfev, &run.jacobians, ipvt.data(), qtf.data(), wa1.data(), wa2.data(),
                   wa3.data(), wa4.data());
  for (int i = 0; i < m; ++i) run.sumOfSquares += residuals[static_cast<std::size_t>(i)] * residuals[static_cast<std::size_t>(i)];
  return run;
}

void BM_Iteration(benchmark::State& state) {
  const MeasuredCurve& c = Curves()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(c.name);
  FitResult fit;
  for (auto _ : state) {
    fit = FitParameters(c.exposures, c.densities, c.pointCount, c.start);
    benchmark::DoNotOptimize(fit);
  }
  state.counters["status"] = fit.fitStatus;
  state.counters["iterations"] = fit.iterations;
  state.counters["sum"] = fit.sumOfSquares;
}
BENCHMARK(BM_Iteration)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);

void BM_Lmder(benchmark::State& state) {
  const MeasuredCurve& c = Curves()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(c.name);
  LmderRun run;
  for (auto _ : state) {
    run = RunLmder(c);
    benchmark::DoNotOptimize(run);
  }
  state.counters["info"] = run.info;
  state.counters["jacobians"] = run.jacobians;
  state.counters["sum"] = run.sumOfSquares;
}
BENCHMARK(BM_Lmder)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);

// The sums the 4x goal is stated on: every curve the iteration fits.
void BM_IterationSum(benchmark::State& state) {
  int curves = 0;
  for (auto _ : state) {
    curves = 0;
    for (const MeasuredCurve& c : Curves()) {
      if (c.iterationStatus != kFitConverged) continue;
      benchmark::DoNotOptimize(FitParameters(c.exposures, c.densities, c.pointCount, c.start));
      ++curves;
    }
  }
  state.counters["curves"] = curves;
}
BENCHMARK(BM_IterationSum)->Unit(benchmark::kMicrosecond);

void BM_LmderSum(benchmark::State& state) {
  int curves = 0;
  for (auto _ : state) {
    curves = 0;
    for (const MeasuredCurve& c : Curves()) {
      if (c.iterationStatus != kFitConverged) continue;
      benchmark::DoNotOptimize(RunLmder(c));
      ++curves;
    }
  }
  state.counters["curves"] = curves;
}
BENCHMARK(BM_LmderSum)->Unit(benchmark::kMicrosecond);

// The second chance alone, on the curves whose iteration fails: "11 min" as
// read and "5.5 min 3e" in the square-root-of-2 mode.
void BM_SecondChance(benchmark::State& state) {
  const bool root2 = state.range(0) == 1;
  const MeasuredCurve& c = root2 ? Root2Curves()[3] : Curves()[6];
  state.SetLabel(c.name + (root2 ? " (root 2 mode)" : " (as read)"));
  SecondChanceResult result;
  for (auto _ : state) {
    result = SecondChanceFit(c.exposures, c.densities, c.pointCount, c.start);
    benchmark::DoNotOptimize(result);
  }
  state.counters["converged"] = result.converged ? 1 : 0;
  state.counters["starts"] = result.starts;
  state.counters["jacobians"] = result.evaluations;
  state.counters["sum"] = result.sumOfSquares;
}
BENCHMARK(BM_SecondChance)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole fit of such a curve as the user waits for it: start estimate,
// the failing iteration, then the second chance.
void BM_FitWithSecondChance(benchmark::State& state) {
  const bool root2 = state.range(0) == 1;
  const MeasuredCurve& c = root2 ? Root2Curves()[3] : Curves()[6];
  state.SetLabel(c.name + (root2 ? " (root 2 mode)" : " (as read)"));
  for (auto _ : state) {
    ModelParameters parameters;
    int fitStatus = kFitNotConverged;
    benchmark::DoNotOptimize(CalculateParameterFit(c.exposures, c.densities, c.pointCount,
                                                   c.densities[0], parameters, fitStatus));
  }
}
BENCHMARK(BM_FitWithSecondChance)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The fit corpus of the tests (tests/model/fit_corpus.h: the measured
// curves as read and in the square-root-of-2 mode, cut before their
// shoulder, strips without a shoulder, the samples, a logistic step), split
// by whether the program's iteration converges on a curve or the second
// chance has to fit it. The whole fit as the menu runs it (start estimate,
// iteration, second chance) beside one lmder from the same start values on
// the fit form, each summed over the curves of the part.
struct CorpusEntry {
  MeasuredCurve curve;
  double fogDensity = 0.0;
  bool iterationConverges = false;
};

const std::vector<CorpusEntry>& Corpus() {
  static const std::vector<CorpusEntry> corpus = [] {
    std::vector<CorpusEntry> entries;
    for (const testing::CorpusCurve& c : testing::FitCorpus(TONARK_SOURCE_DIR)) {
      CorpusEntry e;
      e.curve.name = c.name;
      e.curve.exposures = c.curve.exposures;
      e.curve.densities = c.curve.densities;
      e.curve.pointCount = c.curve.pointCount;
      e.curve.start = EstimateStartParameters(c.curve.exposures, c.curve.densities,
                                              c.curve.pointCount, c.fogDensity)
                          .parameters;
      e.fogDensity = c.fogDensity;
      e.iterationConverges =
          FitParameters(c.curve.exposures, c.curve.densities, c.curve.pointCount, e.curve.start)
              .fitStatus == kFitConverged;
      entries.push_back(e);
    }
    return entries;
  }();
  return corpus;
}

const char* PartName(std::int64_t part) {
  return part == 0 ? "iteration fails (second chance)" : "iteration converges";
}

void BM_CorpusWholeFit(benchmark::State& state) {
  const bool converging = state.range(0) == 1;
  state.SetLabel(PartName(state.range(0)));
  int curves = 0;
  int starts = 0;
  int evaluations = 0;
  for (auto _ : state) {
    curves = starts = evaluations = 0;
    for (const CorpusEntry& e : Corpus()) {
      if (e.iterationConverges != converging) continue;
      ModelParameters parameters;
      int fitStatus = kFitFailed;
      const ParameterCalculation fit =
          CalculateParameterFit(e.curve.exposures, e.curve.densities, e.curve.pointCount,
                                e.fogDensity, parameters, fitStatus);
      benchmark::DoNotOptimize(parameters);
      starts += fit.secondChanceStarts;
      evaluations += fit.secondChanceEvaluations;
      ++curves;
    }
  }
  state.counters["curves"] = curves;
  state.counters["starts"] = starts;
  state.counters["jacobians"] = evaluations;
}
BENCHMARK(BM_CorpusWholeFit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CorpusLmder(benchmark::State& state) {
  const bool converging = state.range(0) == 1;
  state.SetLabel(PartName(state.range(0)));
  int curves = 0;
  int jacobians = 0;
  for (auto _ : state) {
    curves = jacobians = 0;
    for (const CorpusEntry& e : Corpus()) {
      if (e.iterationConverges != converging) continue;
      const LmderRun run = RunLmder(e.curve);
      benchmark::DoNotOptimize(run);
      jacobians += run.jacobians;
      ++curves;
    }
  }
  state.counters["curves"] = curves;
  state.counters["jacobians"] = jacobians;
}
BENCHMARK(BM_CorpusLmder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tonark
