#include "model/parameter_calculation.h"

#include "model/measured_pairs.h"
#include "model/start_estimate.h"

namespace tonark {

ParameterCalculation CalculateParameterFit(std::span<const double> exposures,
                                           std::span<const double> densities, int pointCount,
                                           double fogDensity, ModelParameters& parameters,
                                           int& fitStatus, FitObserver* observer) {
  ParameterCalculation calculation;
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

  const FitResult fit = FitParameters(exposures, densities, pointCount, start.parameters, observer);
  calculation.failure = fit.failure;
  calculation.sumOfSquares = fit.sumOfSquares;
  calculation.iterations = fit.iterations;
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
