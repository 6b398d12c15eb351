// Why a fit ended without usable parameters, so that a dialogue can pick its
// message and a batch run can say exactly what went wrong.
#pragma once

namespace tonark {

enum class FitFailure {
  kNone,
  kTooFewPairs,              // fewer than nine pairs: nothing is changed
  kNonPositiveDensity,       // a density <= 0
  kNonPositiveExposure,      // an exposure <= 0 has no logarithm
  kTooFewDistinctExposures,  // fewer than nine different exposures
  kNoRisingSlope,            // the steepest slope is below 1e-10
  kBadStartSum,              // start sum of squares not computable, or 20 or more
  kSingularSystem,           // the damped normal equations have no solution
  kNonPositiveGradation,     // a trial point has a gradation factor <= 0
  kDiverged,                 // a sum of squares of 10000 or more
  kNoReportForm,             // a fitted Q_i <= 0 has no sensitivity factor
};

// True for the failures found before the iteration starts; the fit status of
// the data set is then left as it was.
inline bool IsStartFailure(FitFailure failure) {
  return failure == FitFailure::kNonPositiveDensity ||
         failure == FitFailure::kNonPositiveExposure ||
         failure == FitFailure::kTooFewDistinctExposures ||
         failure == FitFailure::kNoRisingSlope;
}

}  // namespace tonark
