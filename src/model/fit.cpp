#include "model/fit.h"

#include <cmath>

#include "model/fit_steps.h"
#include "model/linear_system.h"
#include "model/measured_pairs.h"

namespace tonark {
namespace {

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
    if (!(std::isfinite(s) && s > 0.0)) return Failed(FitFailure::kNoReportForm, sumOfSquares, iteration);
  }
  return result;
}

FitResult Iterate(std::span<const double> exposures, std::span<const double> densities, int n,
                  const FitVector& start, double startSum, FitObserver& observer) {
  FitVector saved = start;
  double savedSum = startSum;
  double lambda = kStartDamping;
  int iteration = 1;
  FitLinearisation linearisation;
  NormalEquations equations;
  bool linearise = true;  // false while a rejected step is retried on the same equations
  while (true) {
    if (linearise) {
      FitJacobian(exposures, densities, n, saved, linearisation);
      equations = BuildNormalEquations(linearisation, n);
    }
    FitVector step{};
    if (!std::isfinite(lambda) || SolveDampedStep(equations, lambda, step) != kSystemSolved) {
      return Failed(FitFailure::kSingularSystem, savedSum, iteration);
    }
    FitVector trial = saved;
    for (int j = 0; j < kParameterCount; ++j) trial[j] = saved[j] + step[j];
    const double trialSum = FitResidualSum(exposures, densities, n, trial);
    if (trialSum == kFitFailureValue) {
      return Failed(FitFailure::kNonPositiveGradation, trialSum, iteration);
    }
    if (!(trialSum < kDivergenceLimit)) return Failed(FitFailure::kDiverged, trialSum, iteration);
    observer.TrialComputed(iteration, trialSum);

    const TrialDecision decision = JudgeTrial(savedSum, trialSum, lambda, iteration);
    lambda = decision.lambda;
    switch (decision.verdict) {
      case TrialVerdict::kReject:
        linearise = false;
        continue;
      case TrialVerdict::kLimitReached:
        return Finished(kFitNotConverged, trial, trialSum, iteration);
      case TrialVerdict::kConverged:
        return Finished(kFitConverged, trial, trialSum, iteration);
      case TrialVerdict::kAccept:
        break;
    }
    ++iteration;
    saved = trial;
    savedSum = trialSum;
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
    const double startSum = FitResidualSum(exposures, densities, n, startParameters);
    if (startSum == kFitFailureValue || !(startSum < kStartSumLimit)) {
      result = Failed(FitFailure::kBadStartSum, startSum, 0);
    } else {
      watch.StartSumComputed(startSum);
      // Start values that already fit exactly cannot be improved on.
      result = startSum <= kNegligibleSum ? Finished(kFitConverged, startParameters, startSum, 0)
                               : Iterate(exposures, densities, n, startParameters, startSum, watch);
    }
  }
  watch.FitEnded();
  return result;
}

}  // namespace tonark
