// The fit of the eight model parameters to the measured pairs: a damped
// Gauss-Newton (Levenberg-Marquardt) iteration on the fit form of the model.
#pragma once

#include <span>

#include "model/characteristic_model.h"
#include "model/fit_failure.h"
#include "model/fit_status.h"
#include "model/model_parameters.h"

namespace tonark {

// Told about the fit's progress at the moments a user should see it; the
// fit itself knows nothing of screens. Every call has a default that does
// nothing.
class FitObserver {
 public:
  virtual ~FitObserver() = default;
  // Before the start sum is computed ("computing" notice).
  virtual void FitStarted() {}
  // The sum of squares at the start values, when they are usable.
  virtual void StartSumComputed(double /*sumOfSquares*/) {}
  // After every trial point, rejected ones included (they keep their
  // iteration number).
  virtual void TrialComputed(int /*iteration*/, double /*sumOfSquares*/) {}
  // Last call, whatever the outcome: the progress display can go.
  virtual void FitEnded() {}
};

struct FitResult {
  int fitStatus = kFitConverged;
  FitFailure failure = FitFailure::kNone;
  // Reporting form (S_i) after convergence or at the iteration limit; all
  // 0.0 (not computed) when the fit failed.
  ModelParameters parameters;
  double sumOfSquares = 0.0;  // the last sum computed
  int iterations = 0;         // number of the last iteration run
};

// Iterates from start values in the fit form (Q_i in slots 2, 4, 6) until the
// relative change of the sum of squares is at most 1e-8 (status 0), for at
// most 300 iterations (status 1), or until the start sum is 20 or more, the
// system is singular, a gradation factor turns <= 0 or the sum reaches 10000
// (status 2). Needs at least nine pairs. Allocates nothing.
FitResult FitParameters(std::span<const double> exposures, std::span<const double> densities,
                        int pointCount, const FitVector& startParameters,
                        FitObserver* observer = nullptr);

}  // namespace tonark
