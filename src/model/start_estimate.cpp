#include "model/start_estimate.h"

#include <array>
#include <cmath>

#include "model/measured_pairs.h"

namespace tonark {
namespace {

constexpr double kSlopeCap = 10.0;        // steeper slopes are taken for noise
constexpr double kMinimumSlope = 1e-10;   // flatter (or falling) data give no start
constexpr double kStartExponent = 2.0;    // every C_i starts here, signed by the direction

// Pair tables numbered from 1, with room for the sentinel after pair N.
using Table = std::array<double, kMaxPairs + 2>;

StartEstimate Impossible(FitFailure failure) {
  StartEstimate result;
  result.estimateStatus = kEstimateImpossible;
  result.failure = failure;
  return result;
}

// Slope between kept pairs j and j+1; a cap-sized or undefined slope counts
// as flat so that it can never be chosen.
double CappedSlope(const Table& u, const Table& y, int j) {
  const double slope = (y[j + 1] - y[j]) / (u[j + 1] - u[j]);
  return std::fabs(slope) < kSlopeCap ? slope : 0.0;
}

// (10^(-u))^(-c): the Q of a term whose midpoint lies at log exposure u.
double TermFactor(double logExposure, double exponent) {
  return std::pow(std::pow(10.0, -logExposure), -exponent);
}

}  // namespace

StartEstimate EstimateStartParameters(std::span<const double> exposures,
                                      std::span<const double> densities, int pointCount,
                                      double fogDensity) {
  const int n = UsablePairCount(exposures, densities, pointCount);
  if (n < kMinimumPairs) return Impossible(FitFailure::kTooFewPairs);

  // Index 0 is unused so that the tables read as the pair numbers 1 .. N.
  Table x{};
  Table y{};
  for (int i = 1; i <= n; ++i) {
    x[i] = exposures[static_cast<std::size_t>(i - 1)];
    if (densities[static_cast<std::size_t>(i - 1)] <= 0.0) {
      return Impossible(FitFailure::kNonPositiveDensity);
    }
    y[i] = densities[static_cast<std::size_t>(i - 1)];
  }
  for (int i = 1; i <= n; ++i) {
    if (!(x[i] > 0.0)) return Impossible(FitFailure::kNonPositiveExposure);
  }
  x[n + 1] = x[n];  // sentinel: the last exposure again, never kept
  y[n + 1] = y[n];
  const double dmax = std::fmax(y[n] - fogDensity, y[1] - fogDensity);

  // Consecutive repeats of an exposure keep the density of their first pair.
  Table u{};
  Table keptY{};
  int m = 1;
  u[1] = x[1];
  keptY[1] = y[1];
  for (int i = 1; i <= n; ++i) {
    if (x[i + 1] != u[m]) {
      ++m;
      u[m] = x[i + 1];
      keptY[m] = y[i + 1];
    }
  }
  if (m < kMinimumPairs) return Impossible(FitFailure::kTooFewDistinctExposures);
  for (int j = 1; j <= m; ++j) u[j] = std::log10(u[j]);

  double best = CappedSlope(u, keptY, 1);
  int k = 1;
  for (int j = 2; j <= m - 1; ++j) {
    const double slope = CappedSlope(u, keptY, j);
    if (std::fabs(slope) > std::fabs(best)) {
      best = slope;
      k = j;
    }
  }
  const double g = best;
  const double intercept = keptY[k + 1] - g * u[k + 1];
  const double uMid = u[k] + (u[k + 1] - u[k]) / 2.0;
  if (g < kMinimumSlope) return Impossible(FitFailure::kNoRisingSlope);

  const double uFog = (fogDensity - intercept) / g;
  const double uLast = (keptY[m] - intercept) / g;
  const double c = keptY[1] < keptY[m] ? kStartExponent : -kStartExponent;

  StartEstimate result;
  result.parameters = {dmax / 3.0,           TermFactor(uFog, c),  c, TermFactor(uMid, c), c,
                       TermFactor(uLast, c), c,                    fogDensity};
  return result;
}

}  // namespace tonark
