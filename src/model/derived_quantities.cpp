/*
 * Derives sensitometric figures from fitted report-form parameters over the measured exposure
 * range. ReferenceLevelsOf fixes the base and the reference densities. ExposureReachingDensity
 * checks for a crossing, then runs the bisection of ExposureAtDensity, which sensitivity, average
 * gradient and the exposure at density 1.0 all use. FindMaximumGradient bisects the curvature in
 * three log-exposure thirds, and ComputeReportQuantities adds residual figures to
 * ComputeDerivedQuantities.
 */
#include "model/derived_quantities.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/characteristic_model.h"
#include "model/measured_pairs.h"

namespace tonark {
namespace {

constexpr double kBisectionTolerance = 1e-5;  // relative width of the final interval
constexpr int kBisectionLimit = 50;
constexpr double kFogMatch = 0.02;  // a fog this close to the model's lower density is that density
// The margin above the lower density below which no reference is searched,
// a single-precision 0.05 widened to double as the figures always used.
constexpr double kReferenceFloorMargin = static_cast<double>(0.05f);

// Halves [lo, hi] while value(mid) and value(lo) have the same sign, until
// the interval is narrow enough or the halvings are used up.
template <typename Value>
double Bisect(double lo, double hi, const Value& value, bool& found) {
  for (int iteration = 1; iteration <= kBisectionLimit; ++iteration) {
    const double mid = (lo + hi) / 2.0;
    // The width is taken relative to hi and tested before each halving, so a found midpoint lies
    // in an interval at most 1e-5 of hi wide; found stays false when the 50 halvings run out
    // first.
    if (std::fabs((lo - hi) / hi) <= kBisectionTolerance) {
      found = true;
      return mid;
    }
    // A zero product moves hi down, so when value(lo) and value(hi) differ in sign at the start
    // every halving keeps the sign change inside [lo, hi].
    if (value(mid) * value(lo) > 0.0) {
      lo = mid;
    } else {
      hi = mid;
    }
    if (iteration == kBisectionLimit) return mid;
  }
  return hi;  // not reached
}

int UsableExposureCount(std::span<const double> exposures, int pointCount) {
  const int held = static_cast<int>(std::min(exposures.size(), static_cast<std::size_t>(kMaxPairs)));
  return std::clamp(pointCount, 0, held);
}

}  // namespace

double ResidualSumOfSquares(std::span<const double> exposures, std::span<const double> densities,
                            int pointCount, const ModelParameters& parameters) {
  const int n = UsablePairCount(exposures, densities, pointCount);
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const double residual = densities[slot] - ModelDensity(exposures[slot], parameters);
    sum += residual * residual;
  }
  return sum;
}

double ExposureAtDensity(const ModelParameters& parameters, double targetDensity,
                         double lowExposure, double highExposure) {
  bool found = false;
  const double exposure = Bisect(
      lowExposure, highExposure,
      [&](double e) { return ModelDensity(e, parameters) - targetDensity; }, found);
  // ExposureReachingDensity reads this 0.0 as a bisection that did not settle.
  return found ? exposure : 0.0;
}

std::optional<double> ExposureReachingDensity(const ModelParameters& parameters,
                                              double targetDensity, double lowExposure,
                                              double highExposure) {
  const double atLow = ModelDensity(lowExposure, parameters) - targetDensity;
  const double atHigh = ModelDensity(highExposure, parameters) - targetDensity;
  // A product of exactly 0 passes, so a density met right at an end still counts; a NaN or
  // infinite density at either end gives nothing.
  if (!std::isfinite(atLow) || !std::isfinite(atHigh) || atLow * atHigh > 0.0) return std::nullopt;
  const double exposure = ExposureAtDensity(parameters, targetDensity, lowExposure, highExposure);
  if (exposure == 0.0) return std::nullopt;
  return exposure;
}

MaximumGradient FindMaximumGradient(const ModelParameters& parameters, double lowExposure,
                                    double highExposure) {
  // The thirds are taken in log exposure.
  if (!(lowExposure > 0.0 && highExposure > 0.0)) return {};
  // Worked: low 1 and high 1000 give step 1, so e1 = 10 and e2 = 100 and the thirds are [1, 10],
  // [10, 100] and [100, 1000].
  const double step = std::log10(highExposure / lowExposure) / 3.0;
  const double e1 = std::pow(10.0, std::log10(lowExposure) + step);
  const double e2 = std::pow(10.0, std::log10(e1) + step);
  const double bounds[4] = {lowExposure, e1, e2, highExposure};

  MaximumGradient candidates[3];
  for (int k = 0; k < 3; ++k) {
    bool found = false;  // the last midpoint serves either way
    const double exposure = Bisect(
        bounds[k], bounds[k + 1], [&](double e) { return GradientChange(e, parameters); }, found);
    const DensityAndGradient at = ModelDensityAndGradient(parameters, exposure);
    candidates[k] = {exposure, at.density, at.gradient};
  }
  MaximumGradient best = candidates[1];
  for (int k : {2, 0}) {
    if (std::fabs(candidates[k].maximumGradient) > std::fabs(best.maximumGradient)) {
      best = candidates[k];
    }
  }
  return best;
}

ReferenceLevels ReferenceLevelsOf(const ModelParameters& parameters, double fogDensity,
                                  const ReferenceDensities& references) {
  ReferenceLevels levels;
  // Each term lies in (0, 1], so 3A + DMIN is the density with all three terms at 1; fmin and fmax
  // keep dLow below dHigh when A is negative.
  const double dmax = 3.0 * parameters.amplitude + parameters.dmin;
  levels.dLow = std::fmin(parameters.dmin, dmax);
  levels.dHigh = std::fmax(parameters.dmin, dmax);
  // Worked: DMIN 0.18 with fog 0.19 gives base 0.18, while fog 0.25 gives base 0.25; a fog of
  // exactly 0 always takes dLow.
  levels.baseIsModelLow = std::fabs(levels.dLow - fogDensity) < kFogMatch || fogDensity == 0.0;
  levels.base = levels.baseIsModelLow ? levels.dLow : fogDensity;
  levels.sensitivity = levels.base + references.sensitivityDensity;
  levels.gradientFirst = levels.base + references.averageGradientDensity1;
  levels.gradientSecond = levels.base + references.averageGradientDensity2;
  levels.floor = levels.dLow + kReferenceFloorMargin;
  return levels;
}

DerivedQuantities ComputeDerivedQuantities(std::span<const double> exposures, int pointCount,
                                           const ModelParameters& parameters, double fogDensity,
                                           const ReferenceDensities& references) {
  DerivedQuantities q;
  q.dmin = parameters.dmin;
  q.dmax = 3.0 * parameters.amplitude + parameters.dmin;
  q.averageGradient = 0.0;

  const int n = UsableExposureCount(exposures, pointCount);
  if (n < 1) return q;
  const double low = exposures[0];
  const double high = exposures[static_cast<std::size_t>(n - 1)];
  // The searches take logarithms of and divide by the exposures.
  if (!(low > 0.0 && high > 0.0)) return q;

  const ReferenceLevels levels = ReferenceLevelsOf(parameters, fogDensity, references);
  const double ds = levels.sensitivity;
  const double da = levels.gradientFirst;
  const double db = levels.gradientSecond;

  // Worked: a crossing at E = 0.02 gives sensitivity 50. It stays undefined when its density lies
  // outside (floor, dHigh) or is not reached between the first and last exposure.
  if (levels.Searchable(ds)) {
    if (const std::optional<double> es = ExposureReachingDensity(parameters, ds, low, high)) {
      q.sensitivity = 1.0 / *es;
      q.sensitivityDefined = true;
    }
  }

  if (levels.Searchable(da) && levels.Searchable(db) && da != db) {
    const std::optional<double> ea = ExposureReachingDensity(parameters, da, low, high);
    const std::optional<double> eb = ExposureReachingDensity(parameters, db, low, high);
    // Both densities must be reached within the measured exposures, at two
    // exposures with a log distance to divide by.
    if (ea && eb && *ea != *eb) {
      // The base cancels in the density difference, so the raw references serve. With the
      // defaults, 0.25 - 2.0 = -1.75, and crossings ea = 10, eb = 1 give log10(0.1) = -1, hence a
      // gradient of 1.75.
      q.averageGradient = (references.averageGradientDensity2 - references.averageGradientDensity1) /
                          std::log10(*eb / *ea);
      q.averageGradientDefined = std::isfinite(q.averageGradient);
      if (!q.averageGradientDefined) q.averageGradient = 0.0;
    }
  }

  // The maximum gradient is taken even when sensitivity or average gradient is undefined, over the
  // same first-to-last range.
  q.maximumGradient = FindMaximumGradient(parameters, low, high).maximumGradient;
  return q;
}

std::optional<double> StandardDeviation(double sumOfSquares, int pointCount) {
  // The degrees of freedom are the pair count less kParameterCount; with none left the deviation
  // is reported undefined instead of dividing by zero or rooting a negative.
  if (pointCount <= kParameterCount) return std::nullopt;
  return std::sqrt(sumOfSquares / (pointCount - kParameterCount));
}

DerivedQuantities ComputeReportQuantities(std::span<const double> exposures,
                                          std::span<const double> densities, int pointCount,
                                          const ModelParameters& parameters, double fogDensity,
                                          const ReferenceDensities& references) {
  DerivedQuantities q =
      ComputeDerivedQuantities(exposures, pointCount, parameters, fogDensity, references);
  const int n = UsablePairCount(exposures, densities, pointCount);
  // This search spans the first to the n-th exposure, with n from UsablePairCount, and leaves 0.0
  // with the flag false when density 1.0 is not crossed there.
  if (n >= 1 && exposures[0] > 0.0 && exposures[static_cast<std::size_t>(n - 1)] > 0.0) {
    const std::optional<double> one = ExposureReachingDensity(
        parameters, 1.0, exposures[0], exposures[static_cast<std::size_t>(n - 1)]);
    q.exposureAtDensityOne = one.value_or(0.0);
    q.exposureAtDensityOneDefined = one.has_value();
  }
  q.sumOfSquares = ResidualSumOfSquares(exposures, densities, n, parameters);
  const std::optional<double> deviation = StandardDeviation(q.sumOfSquares, n);
  q.standardDeviationDefined = deviation.has_value();
  q.standardDeviation = deviation.value_or(0.0);
  return q;
}

}  // namespace tonark
