// The computation behind the fit menu item and the batch fit, without any
// screen: the pair-count check, the start estimate, the fit, and what each
// outcome does to the parameters and the fit status.
#pragma once

#include <span>

#include "model/fit.h"
#include "model/fit_method.h"

namespace tonark {

// Each outcome has its own message in the dialogue.
enum class FitOutcome {
  kConverged,      // parameters replaced, status 0 (by either method)
  kNotConverged,   // iteration limit: parameters replaced all the same, status 1
  kTooFewPairs,    // fewer than nine pairs: nothing changed
  kNoStartValues,  // start estimate impossible: parameters cleared, status unchanged
  kFitFailed,      // the iteration failed: parameters cleared, status 2
};

struct ParameterCalculation {
  FitOutcome outcome = FitOutcome::kConverged;
  FitFailure failure = FitFailure::kNone;  // the reason, for all but the first two outcomes
  double sumOfSquares = 0.0;
  int iterations = 0;  // of the program's iteration, whichever method gave the result
  FitMethod method = FitMethod::kIteration;
  // The second chance, when it ran: start points tried and Jacobians
  // evaluated in all.
  int secondChanceStarts = 0;
  int secondChanceEvaluations = 0;
};

// Fits the pairs and updates parameters and fitStatus in place as the fit
// menu item does. When the iteration fails or stops at its limit, the second
// chance (model/second_chance.h) runs, and its result is taken when it
// converged to valid parameters with a lower sum of squares: status 0 and
// the method kSecondChance. A converging iteration is never second-guessed. Nothing else is touched; the previous parameters are not
// used as start values.
ParameterCalculation CalculateParameterFit(std::span<const double> exposures,
                                           std::span<const double> densities, int pointCount,
                                           double fogDensity, ModelParameters& parameters,
                                           int& fitStatus, FitObserver* observer = nullptr);

}  // namespace tonark
