// Start values of the fit, read off the steepest part of the measured curve.
#pragma once

#include <span>

#include "model/characteristic_model.h"
#include "model/fit_failure.h"

namespace tonark {

enum EstimateStatus : int { kEstimateFound = 0, kEstimateImpossible = 2 };

struct StartEstimate {
  int estimateStatus = kEstimateFound;
  FitFailure failure = FitFailure::kNone;
  FitVector parameters{};  // fit form: Q_i in slots 2, 4, 6
};

// Centres the three terms where the steepest line through two neighbouring
// distinct exposures meets the fog level, at its midpoint, and where it meets
// the last density; each term starts with a third of the density range.
// Repeated exposures are dropped for this estimate only (the fit uses every
// pair). Fails for a density or exposure <= 0, fewer than nine distinct
// exposures, or no rising slope.
StartEstimate EstimateStartParameters(std::span<const double> exposures,
                                      std::span<const double> densities, int pointCount,
                                      double fogDensity);

}  // namespace tonark
