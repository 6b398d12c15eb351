// Checks the standard errors of the fit (model/fit_uncertainty.h) against
// the spread of the figures over bootstrap refits. For each synthetic film
// curve with known reading noise: one noisy reading is fitted as the program
// does and its standard errors computed; then the curve is refitted 200
// times with the fitted densities plus residuals drawn with replacement
// from the fit's own residuals (centred and widened by sqrt(n / (n - 8)), so
// that their spread is sigma's). The table gives, for each figure, the
// stated standard error, the standard deviation of the refits, and their
// ratio; the last lines count the ratios within 25% of 1 and name the rest.
//
//   cmake --build build/run --target tonark_bootstrap_check
//   build/run/tonark_bootstrap_check [REFITS [SEED]]
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/derived_quantities.h"
#include "model/fit_uncertainty.h"
#include "model/parameter_calculation.h"

namespace tonark {
namespace {

struct Case {
  const char* name;
  ModelParameters truth;
  int pairs;
  double firstLog;
  double lastLog;
  double noise;  // standard deviation of a reading
};

// Film-like curves: the fit tests' synthetic film, a softer one without a
// full shoulder within the exposures, and a hard one.
const Case kCases[] = {
    {"film, 21 pairs, noise 0.01", {0.9, 0.066, 2.1, 0.013, 1.9, 0.0025, 1.8, 0.16}, 21, 0.0, 3.0,
     0.01},
    {"film, 21 pairs, noise 0.02", {0.9, 0.066, 2.1, 0.013, 1.9, 0.0025, 1.8, 0.16}, 21, 0.0, 3.0,
     0.02},
    {"film, 31 pairs, noise 0.01", {0.9, 0.066, 2.1, 0.013, 1.9, 0.0025, 1.8, 0.16}, 31, 0.0, 3.0,
     0.01},
    {"soft, 21 pairs, noise 0.01", {0.7, 0.05, 1.6, 0.012, 1.4, 0.002, 1.3, 0.2}, 21, 0.0, 3.0,
     0.01},
    {"hard, 21 pairs from the fog, noise 0.005", {1.1, 0.3, 3.0, 0.08, 2.6, 0.02, 2.4, 0.12}, 21,
     -0.6, 2.4, 0.005},
    // The first reading 0.025 above the model's DMIN: the base level of the
    // figures (fog, or DMIN within 0.02 of it) flips between refits.
    {"hard, 21 pairs, fog near the base rule", {1.1, 0.3, 3.0, 0.08, 2.6, 0.02, 2.4, 0.12}, 21,
     0.0, 2.4, 0.005},
};

constexpr int kFigures = 5;
const char* const kFigureNames[kFigures] = {"speed (log H)", "average gradient", "gamma", "Dmin",
                                            "Dmax"};

struct Data {
  std::array<double, 50> exposures{};
  std::array<double, 50> densities{};
  int n = 0;
};

// The fog stays as read from the first reading: it sets the base level of
// the figures, and the standard errors take it as given.
std::array<std::optional<double>, kFigures> FigureValues(const Data& d, double fog,
                                                         const ModelParameters& p) {
  const DerivedQuantities q = ComputeDerivedQuantities(d.exposures, d.n, p, fog, ReferenceDensities{});
  std::array<std::optional<double>, kFigures> v;
  if (q.sensitivityDefined) v[0] = -std::log10(q.sensitivity);
  if (q.averageGradientDefined) v[1] = q.averageGradient;
  v[2] = q.maximumGradient;
  v[3] = q.dmin;
  v[4] = q.dmax;
  return v;
}

bool Fit(const Data& d, double fog, ModelParameters& p) {
  int status = 0;
  const ParameterCalculation c =
      CalculateParameterFit(d.exposures, d.densities, d.n, fog, p, status);
  return c.outcome == FitOutcome::kConverged;
}

double Ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }

struct Tally {
  int ratios = 0;
  int within = 0;  // within 25% of 1
  std::vector<std::string> beyond;
};

int RunCase(const Case& c, int refits, std::mt19937_64& random, Tally& tally) {
  Data reading;
  reading.n = c.pairs;
  std::normal_distribution<double> noise(0.0, c.noise);
  for (int i = 0; i < c.pairs; ++i) {
    reading.exposures[i] = std::pow(10.0, c.firstLog + (c.lastLog - c.firstLog) * i / (c.pairs - 1));
    reading.densities[i] = ModelDensity(reading.exposures[i], c.truth) + noise(random);
  }
  const double fog = reading.densities[0];
  ModelParameters fitted;
  if (!Fit(reading, fog, fitted)) {
    std::printf("%s: the fit of the reading failed\n", c.name);
    return 1;
  }
  const DerivedQuantities q = ComputeDerivedQuantities(reading.exposures, reading.n, fitted, fog,
                                                       ReferenceDensities{});
  const FitUncertainty u = ComputeFitUncertainty(reading.exposures, reading.densities, reading.n,
                                                 fitted, fog, ReferenceDensities{}, q);
  const std::array<std::optional<double>, kFigures> stated = {
      u.speedLogExposureError, u.averageGradient, u.maximumGradient, u.dmin, u.dmax};

  std::array<double, 50> model{}, residuals{};
  double mean = 0.0;
  for (int i = 0; i < reading.n; ++i) {
    model[i] = ModelDensity(reading.exposures[i], fitted);
    residuals[i] = reading.densities[i] - model[i];
    mean += residuals[i] / reading.n;
  }
  const double widen = std::sqrt(static_cast<double>(reading.n) / (reading.n - 8));
  for (int i = 0; i < reading.n; ++i) residuals[i] = (residuals[i] - mean) * widen;

  std::uniform_int_distribution<int> pick(0, reading.n - 1);
  std::array<std::vector<double>, kFigures> samples;
  int failed = 0;
  for (int b = 0; b < refits; ++b) {
    Data again = reading;
    for (int i = 0; i < reading.n; ++i) again.densities[i] = model[i] + residuals[pick(random)];
    ModelParameters p;
    if (!Fit(again, fog, p)) {
      ++failed;
      continue;
    }
    const auto values = FigureValues(again, fog, p);
    for (int k = 0; k < kFigures; ++k) {
      if (values[k]) samples[k].push_back(*values[k]);
    }
  }
  std::printf("%s: sigma %.5f (true %.3f), fog %.3f %s, %d refits, %d failed\n", c.name,
              u.sigma, c.noise, fog,
              ReferenceLevelsOf(fitted, fog, ReferenceDensities{}).baseIsModelLow
                  ? "(base: the model's DMIN)"
                  : "(base: the fog)",
              refits, failed);
  std::printf("  %-17s %12s %12s %12s %7s\n", "figure", "value", "stated SE", "bootstrap SD",
              "ratio");
  const auto values = FigureValues(reading, fog, fitted);
  for (int k = 0; k < kFigures; ++k) {
    const std::vector<double>& s = samples[k];
    double m = 0.0, v = 0.0;
    for (double x : s) m += x / static_cast<double>(s.size());
    for (double x : s) v += (x - m) * (x - m) / static_cast<double>(s.size() - 1);
    const double spread = s.size() > 1 ? std::sqrt(v) : 0.0;
    if (!stated[k] || !values[k]) {
      std::printf("  %-17s %12s\n", kFigureNames[k], "undefined");
      continue;
    }
    const double ratio = Ratio(*stated[k], spread);
    ++tally.ratios;
    if (std::fabs(ratio - 1.0) <= 0.25) {
      ++tally.within;
    } else {
      tally.beyond.push_back(std::string(c.name) + ": " + kFigureNames[k]);
    }
    std::printf("  %-17s %12.5f %12.5f %12.5f %7.3f\n", kFigureNames[k], *values[k], *stated[k],
                spread, ratio);
  }
  return 0;
}

}  // namespace
}  // namespace tonark

int main(int argc, char** argv) {
  const int refits = argc > 1 ? std::atoi(argv[1]) : 200;
  const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20261213UL;
  std::mt19937_64 random(seed);
  tonark::Tally tally;
  int status = 0;
  for (const tonark::Case& c : tonark::kCases) status |= tonark::RunCase(c, refits, random, tally);
  std::printf("%d of %d ratios within 25%% of 1\n", tally.within, tally.ratios);
  for (const std::string& name : tally.beyond) std::printf("  beyond: %s\n", name.c_str());
  return status;
}
