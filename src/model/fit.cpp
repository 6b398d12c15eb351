/*
 * Runs the whole fit for one data set. FitParameters counts the usable pairs, takes their
 * logarithms once and checks the sum of squares at the start values. It then hands over to
 * Iterate, which repeats solve, trial evaluation and JudgeTrial until a verdict ends the loop. The
 * observer's FitStarted comes first and FitEnded last on every path, with TrialComputed once per
 * trial. Every outcome leaves through Failed, which carries no parameters, or through Finished,
 * which converts to the reporting form and can still turn into a failure.
 */
#include "model/fit.h"

#include <cmath>
#include <utility>

#include "model/fit_steps.h"
#include "model/linear_system.h"
#include "model/measured_pairs.h"

namespace tonark {
namespace {

// Stands in when no observer is passed, so the fit can call the observer without null checks; all
// its calls do nothing.
FitObserver& Silent() {
  static FitObserver silent;
  return silent;
}

FitResult Failed(FitFailure failure, double sumOfSquares, int iteration) {
  FitResult result;
  result.fitStatus = kFitFailed;
  result.failure = failure;
  result.sumOfSquares = sumOfSquares;
  result.iterations = iteration;
  return result;
}

// Back to the reporting form. A Q_i <= 0 that the iteration may wander to
// has no real S_i; such parameters would poison every later use.
FitResult Finished(int fitStatus, const FitVector& fitted, double sumOfSquares, int iteration) {
  FitResult result;
  result.fitStatus = fitStatus;
  result.parameters = FitFormToReportForm(fitted);
  result.sumOfSquares = sumOfSquares;
  result.iterations = iteration;
  const ModelParameters& p = result.parameters;
  for (double s : {p.s1, p.s2, p.s3}) {
    // Any S that is not both finite and above 0 turns the whole result into a failure, which still
    // keeps the sum and the iteration count for the message.
    if (!(std::isfinite(s) && s > 0.0)) return Failed(FitFailure::kNoReportForm, sumOfSquares, iteration);
  }
  return result;
}

// Two evaluations live side by side: the accepted point's, from which its
// Jacobian is built, and the trial's. Accepting a trial swaps them.
struct Evaluations {
  FitEvaluation first;
  FitEvaluation second;
};

FitResult Iterate(const FitPairs& pairs, const FitVector& start, double startSum,
                  Evaluations& evaluations, FitObserver& observer) {
  // Pointers rather than objects: swapping them on acceptance makes the trial's cached powers and
  // residuals the saved ones without copying either buffer.
  FitEvaluation* savedEvaluation = &evaluations.first;  // holds the start point's
  FitEvaluation* trialEvaluation = &evaluations.second;
  FitVector saved = start;
  double savedSum = startSum;
  double lambda = kStartDamping;
  int iteration = 1;
  NormalEquations equations;
  bool linearise = true;  // false while a rejected step is retried on the same equations
  while (true) {
    if (linearise) equations = NormalEquationsAt(pairs, saved, *savedEvaluation);
    FitVector step{};
    // Each rejection multiplies lambda by ten. A long run of rejections can overflow it to
    // infinity, and that ends the fit as singular instead of solving with it.
    if (!std::isfinite(lambda) || SolveDampedStep(equations, lambda, step) != kSystemSolved) {
      return Failed(FitFailure::kSingularSystem, savedSum, iteration);
    }
    FitVector trial = saved;
    for (int j = 0; j < kParameterCount; ++j) trial[j] = saved[j] + step[j];
    const double trialSum = EvaluateFitForm(pairs, trial, *trialEvaluation);
    if (trialSum == kFitFailureValue) {
      return Failed(FitFailure::kNonPositiveGradation, trialSum, iteration);
    }
    // The negated comparison makes a NaN sum count as diverged too.
    if (!(trialSum < kDivergenceLimit)) return Failed(FitFailure::kDiverged, trialSum, iteration);
    // Reported before the verdict, so rejected trials are shown as well, under the iteration
    // number they share with the retry.
    observer.TrialComputed(iteration, trialSum);

    const TrialDecision decision = JudgeTrial(savedSum, trialSum, lambda, iteration);
    lambda = decision.lambda;
    switch (decision.verdict) {
      case TrialVerdict::kReject:
        linearise = false;
        // The saved point and its equations stay as they are; only lambda changed, so the next
        // pass re-damps the same system.
        continue;
      case TrialVerdict::kLimitReached:
        // Both endings return the trial point, not the saved one. At the limit this can be a point
        // whose sum is up to ten times the saved sum.
        return Finished(kFitNotConverged, trial, trialSum, iteration);
      case TrialVerdict::kConverged:
        return Finished(kFitConverged, trial, trialSum, iteration);
      case TrialVerdict::kAccept:
        break;
    }
    // Only an accepted trial advances the iteration count.
    ++iteration;
    saved = trial;
    savedSum = trialSum;
    std::swap(savedEvaluation, trialEvaluation);
    linearise = true;
  }
}

}  // namespace

FitResult FitParameters(std::span<const double> exposures, std::span<const double> densities,
                        int pointCount, const FitVector& startParameters, FitObserver* observer) {
  FitObserver& watch = observer != nullptr ? *observer : Silent();
  watch.FitStarted();
  FitResult result;
  const int n = UsablePairCount(exposures, densities, pointCount);
  if (n < kMinimumPairs) {
    result = Failed(FitFailure::kTooFewPairs, 0.0, 0);
  } else {
    const FitPairs pairs = PrepareFitPairs(exposures, densities, n);
    Evaluations evaluations;
    const double startSum = EvaluateFitForm(pairs, startParameters, evaluations.first);
    // A NaN start sum also fails the comparison and is refused.
    if (startSum == kFitFailureValue || !(startSum < kStartSumLimit)) {
      result = Failed(FitFailure::kBadStartSum, startSum, 0);
    } else {
      watch.StartSumComputed(startSum);
      // Start values that already fit exactly cannot be improved on.
      result = startSum <= kNegligibleSum ? Finished(kFitConverged, startParameters, startSum, 0)
                                          : Iterate(pairs, startParameters, startSum, evaluations, watch);
    }
  }
  watch.FitEnded();
  return result;
}

}  // namespace tonark
