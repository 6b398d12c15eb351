/*
 * Runs the fit in a fixed order: the pair-count check, the start estimate, the iteration, and the
 * second chance when the iteration fails or stops at its limit. The only caller state it changes
 * is `parameters` and `fitStatus`, both by reference, and only once the pair count and start
 * estimate have passed.
 */
#include "model/parameter_calculation.h"

#include "model/measured_pairs.h"
#include "model/second_chance.h"
#include "model/start_estimate.h"

namespace tonark {
namespace {

// Replaces a failed or unfinished iteration's result by the second chance's
// when that converged lower.
void TrySecondChance(std::span<const double> exposures, std::span<const double> densities,
                     int pointCount, const FitVector& start, FitResult& fit,
                     ParameterCalculation& calculation) {
  // Only an unfinished iteration's end point is offered as an extra start and must be beaten; a
  // failed one's parameters are ignored.
  const bool kept = fit.fitStatus == kFitNotConverged;
  const SecondChanceResult second =
      SecondChanceFit(exposures, densities, pointCount, start, kept ? &fit.parameters : nullptr);
  calculation.secondChanceStarts = second.starts;
  calculation.secondChanceEvaluations = second.evaluations;
  if (!second.converged) return;
  // A second-chance sum equal to the kept one leaves the iteration's result and its not-converged
  // status.
  if (kept && !(second.sumOfSquares < fit.sumOfSquares)) return;
  fit.fitStatus = kFitConverged;
  fit.failure = FitFailure::kNone;
  fit.parameters = second.parameters;
  fit.sumOfSquares = second.sumOfSquares;
  calculation.method = FitMethod::kSecondChance;
}

}  // namespace

ParameterCalculation CalculateParameterFit(std::span<const double> exposures,
                                           std::span<const double> densities, int pointCount,
                                           double fogDensity, ModelParameters& parameters,
                                           int& fitStatus, FitObserver* observer) {
  ParameterCalculation calculation;
  // Returns before `parameters` or `fitStatus` are touched.
  if (UsablePairCount(exposures, densities, pointCount) < kMinimumPairs) {
    calculation.outcome = FitOutcome::kTooFewPairs;
    calculation.failure = FitFailure::kTooFewPairs;
    return calculation;
  }

  const StartEstimate start = EstimateStartParameters(exposures, densities, pointCount, fogDensity);
  if (start.estimateStatus != kEstimateFound) {
    calculation.outcome = FitOutcome::kNoStartValues;
    calculation.failure = start.failure;
    ClearParameters(parameters);
    return calculation;
  }

  FitResult fit = FitParameters(exposures, densities, pointCount, start.parameters, observer);
  // A converged iteration skips the second chance, so `method` stays kIteration.
  if (fit.fitStatus != kFitConverged) {
    TrySecondChance(exposures, densities, pointCount, start.parameters, fit, calculation);
  }
  calculation.failure = fit.failure;
  calculation.sumOfSquares = fit.sumOfSquares;
  // These still count the iteration's own steps when the second chance supplied the parameters.
  calculation.iterations = fit.iterations;
  // Written for every outcome past the start estimate, failure included.
  fitStatus = fit.fitStatus;
  if (fit.fitStatus == kFitFailed) {
    calculation.outcome = FitOutcome::kFitFailed;
    ClearParameters(parameters);
    return calculation;
  }
  calculation.outcome =
      fit.fitStatus == kFitConverged ? FitOutcome::kConverged : FitOutcome::kNotConverged;
  parameters = fit.parameters;
  return calculation;
}

}  // namespace tonark
