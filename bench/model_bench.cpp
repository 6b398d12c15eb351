// Speed of the fit and of the derived quantities for small, usual and full
// data sets.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "model/derived_quantities.h"
#include "model/parameter_calculation.h"

namespace tonark {
namespace {

// Times CalculateParameterFit and ComputeReportQuantities on curves that ReadCurve builds from one
// fixed set of model parameters, at 9, 21 and 50 points. Fifty is the size of the Pairs arrays.
// The first density is passed as the fog density. For the derived quantities, the fit runs once
// before the loop, so only the report is timed.
struct Pairs {
  std::array<double, 50> exposures{};
  std::array<double, 50> densities{};
  int pointCount = 0;
};

// A film curve read to two decimals, as a densitometer gives it, at count
// exposures over three decades.
Pairs ReadCurve(int count) {
  const ModelParameters film{0.9, 0.066, 2.1, 0.013, 1.9, 0.0025, 1.8, 0.16};
  Pairs pairs;
  pairs.pointCount = count;
  for (int i = 0; i < count; ++i) {
    // Log exposure climbs from 0 to 3 in equal steps; with count 21 each step is 0.15.
    pairs.exposures[i] = std::pow(10.0, 3.0 * i / (count - 1));
    // Rounding keeps two decimals, so 1.2345 becomes 1.23.
    pairs.densities[i] = std::round(ModelDensity(pairs.exposures[i], film) * 100.0) / 100.0;
  }
  return pairs;
}

void BM_Fit(benchmark::State& state) {
  const Pairs pairs = ReadCurve(static_cast<int>(state.range(0)));
  ParameterCalculation calculation;
  for (auto _ : state) {
    ModelParameters parameters;
    int fitStatus = 1;
    calculation = CalculateParameterFit(pairs.exposures, pairs.densities, pairs.pointCount,
                                        pairs.densities[0], parameters, fitStatus);
    benchmark::DoNotOptimize(parameters);
  }
  // Only the last run's outcome is checked, and a fit that does not converge marks the benchmark
  // as an error.
  if (calculation.outcome != FitOutcome::kConverged) state.SkipWithError("fit did not converge");
  state.counters["iterations"] = calculation.iterations;
}
BENCHMARK(BM_Fit)->Arg(9)->Arg(21)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_DerivedQuantities(benchmark::State& state) {
  const Pairs pairs = ReadCurve(static_cast<int>(state.range(0)));
  ModelParameters parameters;
  int fitStatus = 1;
  CalculateParameterFit(pairs.exposures, pairs.densities, pairs.pointCount, pairs.densities[0],
                        parameters, fitStatus);
  for (auto _ : state) {
    const DerivedQuantities q = ComputeReportQuantities(
        pairs.exposures, pairs.densities, pairs.pointCount, parameters, pairs.densities[0], {});
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_DerivedQuantities)->Arg(21)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tonark
