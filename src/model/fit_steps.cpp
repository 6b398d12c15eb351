#include "model/fit_steps.h"

#include <cmath>

#include "model/linear_system.h"

namespace tonark {

void FitJacobian(std::span<const double> exposures, std::span<const double> densities,
                 int pointCount, const FitVector& parameters, FitLinearisation& linearisation) {
  const int n = UsablePairCount(exposures, densities, pointCount);
  for (int i = 0; i < n; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const FitPartials row = FitDensityPartials(exposures[slot], parameters);
    linearisation.jacobian[slot] = row.derivatives;
    linearisation.residuals[slot] = densities[slot] - row.density;
  }
}

double FitResidualSum(std::span<const double> exposures, std::span<const double> densities,
                      int pointCount, const FitVector& parameters) {
  const int n = UsablePairCount(exposures, densities, pointCount);
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const double density = FitDensity(exposures[slot], parameters);
    if (density == kFitFailureValue) return kFitFailureValue;
    const double residual = densities[slot] - density;
    sum += residual * residual;
  }
  return sum;
}

NormalEquations BuildNormalEquations(const FitLinearisation& linearisation, int pointCount) {
  const int n = std::clamp(pointCount, 0, kMaxPairs);
  NormalEquations equations;
  for (int j = 0; j < kParameterCount; ++j) {
    for (int k = 0; k < kParameterCount; ++k) {
      double sum = 0.0;
      for (int i = 0; i < n; ++i) sum += linearisation.jacobian[i][j] * linearisation.jacobian[i][k];
      equations.matrix[j * kParameterCount + k] = sum;
    }
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += linearisation.jacobian[i][j] * linearisation.residuals[i];
    equations.rightHandSide[j] = sum;
  }
  return equations;
}

int SolveDampedStep(const NormalEquations& equations, double lambda, FitVector& step) {
  std::array<double, kParameterCount * kParameterCount> damped = equations.matrix;
  for (int j = 0; j < kParameterCount; ++j) {
    const int diagonal = j * kParameterCount + j;
    damped[diagonal] = equations.matrix[diagonal] * (lambda + 1.0);
  }
  return SolveLinearSystem(kParameterCount, kParameterCount, damped, equations.rightHandSide, step);
}

TrialDecision JudgeTrial(double savedSum, double trialSum, double lambda, int iteration) {
  const double ratio = trialSum / savedSum;
  if (ratio > kRejectionRatio) return {TrialVerdict::kReject, kDampingIncrease * lambda};
  const double relativeChange =
      trialSum <= kNegligibleSum ? 0.0 : std::fabs(trialSum - savedSum) / trialSum;
  if (iteration >= kIterationLimit) return {TrialVerdict::kLimitReached, lambda};
  if (relativeChange <= kConvergenceTolerance) return {TrialVerdict::kConverged, lambda};
  const double next = ratio > 1.0 ? kDampingIncrease * lambda : kDampingDecrease * lambda;
  return {TrialVerdict::kAccept, next};
}

}  // namespace tonark
