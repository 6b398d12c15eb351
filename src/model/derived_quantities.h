// The sensitometric figures derived from a fitted model and the measured
// pairs: density range, sensitivity, gradients, residuals.
#pragma once

#include <optional>
#include <span>

#include "model/model_parameters.h"

namespace tonark {

// The reference densities of the settings, each meant above the base level.
struct ReferenceDensities {
  double sensitivityDensity = 1.0;
  double averageGradientDensity1 = 2.0;
  double averageGradientDensity2 = 0.25;
};

// A figure that cannot be computed (the curve does not reach its density
// within the measured exposures, say) is not a number: its flag is false and
// its value 0.0, and every output shows it as such (asterisks, null), never
// as the 0.0.
struct DerivedQuantities {
  double dmin = 0.0;
  double dmax = 0.0;             // 3 A + DMIN
  double averageGradient = 0.0;
  bool averageGradientDefined = false;
  double maximumGradient = 0.0;  // largest magnitude, with its sign
  double sensitivity = 0.0;      // 1 / exposure at the sensitivity density
  bool sensitivityDefined = false;
  double exposureAtDensityOne = 0.0;
  bool exposureAtDensityOneDefined = false;
  double sumOfSquares = 0.0;
  double standardDeviation = 0.0;
  // False when there are eight pairs or fewer (possible only with a hand-made
  // data file): the standard deviation is then undefined and left at 0.0.
  bool standardDeviationDefined = false;
};

struct MaximumGradient {
  double exposureAtMaximum = 0.0;
  double densityAtMaximum = 0.0;
  double maximumGradient = 0.0;
};

// Sum over the pairs of (density - ModelDensity)^2, in the reporting form.
double ResidualSumOfSquares(std::span<const double> exposures, std::span<const double> densities,
                            int pointCount, const ModelParameters& parameters);

// Bisection on the exposure for ModelDensity(E) = targetDensity, to a
// relative width of 1e-5 in at most 50 halvings; 0.0 when that is not
// reached. Without a crossing it ends at the upper end of the interval.
double ExposureAtDensity(const ModelParameters& parameters, double targetDensity,
                         double lowExposure, double highExposure);

// The exposure within [lowExposure, highExposure] at which the model reaches
// targetDensity; nothing when the curve does not cross that density inside
// the interval (or the bisection does not settle).
std::optional<double> ExposureReachingDensity(const ModelParameters& parameters,
                                              double targetDensity, double lowExposure,
                                              double highExposure);

// The steepest gradient: a sign change of the curvature is searched in each
// third (in log exposure) of the interval, and of the three candidates the
// one with the largest gradient magnitude wins (the middle third first on a
// tie, then the upper, then the lower). All zero without a positive range.
MaximumGradient FindMaximumGradient(const ModelParameters& parameters, double lowExposure,
                                    double highExposure);

// The densities the figures are read at: the base level (the fog, or the
// model's lower density when the fog is 0 or within 0.02 of it) plus each
// reference, and the band [floor, dHigh] outside which no reference is
// searched.
struct ReferenceLevels {
  double dLow = 0.0;   // the smaller of DMIN and DMAX
  double dHigh = 0.0;  // the larger
  bool baseIsModelLow = false;  // the base is dLow rather than the fog
  double base = 0.0;
  double sensitivity = 0.0;  // base + sensitivityDensity
  double gradientFirst = 0.0;   // base + averageGradientDensity1
  double gradientSecond = 0.0;  // base + averageGradientDensity2
  double floor = 0.0;  // dLow + 0.05
  bool Searchable(double density) const { return density > floor && density < dHigh; }
};
ReferenceLevels ReferenceLevelsOf(const ModelParameters& parameters, double fogDensity,
                                  const ReferenceDensities& references);

// DMIN, DMAX, average and maximum gradient and sensitivity over the range of
// the measured exposures (first to last pair, the table being sorted). The
// other fields stay 0.0. Without a positive exposure range everything but
// DMIN and DMAX is 0.0.
DerivedQuantities ComputeDerivedQuantities(std::span<const double> exposures, int pointCount,
                                           const ModelParameters& parameters, double fogDensity,
                                           const ReferenceDensities& references);

// sqrt(sumOfSquares / (N - 8)); nothing when N <= 8.
std::optional<double> StandardDeviation(double sumOfSquares, int pointCount);

// Everything the report shows: ComputeDerivedQuantities plus the exposure at
// density 1.0 (absolute, not above the base), the residual sum of squares
// and the standard deviation.
DerivedQuantities ComputeReportQuantities(std::span<const double> exposures,
                                          std::span<const double> densities, int pointCount,
                                          const ModelParameters& parameters, double fogDensity,
                                          const ReferenceDensities& references);

}  // namespace tonark
