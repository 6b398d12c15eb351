/*
 * Carries out the arithmetic of each Levenberg-Marquardt step. PrepareFitPairs takes ln E of the
 * usable pairs once. EvaluateFitForm computes the density f[7] + f[0] Σ 1/(f[s] exp(-f[s+1] ln E)
 * + 1) over s = 1, 3, 5, caching each term's power, product and reciprocal and each residual.
 * NormalEquationsAt turns that cache into J^T J and J^T r through JacobianRow without taking new
 * powers. SolveDampedStep scales the diagonal, and JudgeTrial rules on the trial. FitJacobian and
 * BuildNormalEquations give the same quantities from the raw exposures through FitDensityPartials.
 */
#include "model/fit_steps.h"

#include <cmath>

#include "model/linear_system.h"

namespace tonark {

namespace {

// Slot layout as used here: slot 0 multiplies the sum of the terms, slot 7 is added to it, and
// each term reads slots s and s + 1 for s in 1, 3, 5.
constexpr int kAmplitudeSlot = 0;
constexpr int kDminSlot = 7;
constexpr int kTermSlots[3] = {1, 3, 5};

// One row of the Jacobian from an evaluation (the partial derivatives of
// FitDensityPartials, from the powers already taken).
FitVector JacobianRow(const FitPairs& pairs, const FitVector& f, const FitEvaluation& e, int i) {
  const auto k = static_cast<std::size_t>(i);
  const double logExposure = pairs.logExposures[k];
  const double amplitude = f[kAmplitudeSlot];
  FitVector row{};
  double sum = 0.0;
  for (int term = 0; term < 3; ++term) {
    const int slot = kTermSlots[term];
    const double t = e.t[k][static_cast<std::size_t>(term)];
    // With t = 1/(v + 1), dt/dv = -t², so f0 t² is common to both derivatives of a term. dv/d f[s]
    // = u gives -w u, and dv/d f[s+1] = -v ln E gives w v ln E. Example: f0 = 2, u = 0.5 and f[s]
    // = 2 give v = 1, t = 0.5, w = 0.5 and a slot-s entry of -0.25.
    const double w = amplitude * (t * t);
    row[slot] = -w * e.u[k][static_cast<std::size_t>(term)];
    row[slot + 1] = w * e.v[k][static_cast<std::size_t>(term)] * logExposure;
    sum += t;
  }
  // The density is linear in slots 0 and 7, so their entries are the term sum and 1.
  row[kAmplitudeSlot] = sum;
  row[kDminSlot] = 1.0;
  return row;
}

}  // namespace

FitPairs PrepareFitPairs(std::span<const double> exposures, std::span<const double> densities,
                         int pointCount) {
  FitPairs pairs;
  pairs.count = UsablePairCount(exposures, densities, pointCount);
  for (int i = 0; i < pairs.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // std::log is finite only for exposures above 0; every later evaluation uses these values
    // unchecked.
    pairs.logExposures[k] = std::log(exposures[k]);
    pairs.densities[k] = densities[k];
  }
  return pairs;
}

double EvaluateFitForm(const FitPairs& pairs, const FitVector& f, FitEvaluation& e) {
  // The check comes before the loop, so a refused point leaves the evaluation buffer untouched.
  if (f[2] <= 0.0 || f[4] <= 0.0 || f[6] <= 0.0) return kFitFailureValue;
  double sumOfSquares = 0.0;
  for (int i = 0; i < pairs.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double logExposure = pairs.logExposures[k];
    double sum = 0.0;
    for (int term = 0; term < 3; ++term) {
      const int slot = kTermSlots[term];
      const auto m = static_cast<std::size_t>(term);
      const double u = std::exp(-f[slot + 1] * logExposure);
      const double v = f[slot] * u;
      const double t = 1.0 / (v + 1.0);
      // u, v and t are kept because JacobianRow builds every derivative from them.
      e.u[k][m] = u;
      e.v[k][m] = v;
      e.t[k][m] = t;
      sum += t;
    }
    // The residual is measured minus model, and J is the model's derivative, so the step solved
    // from J^T r is added to the parameters.
    const double residual = pairs.densities[k] - (f[kDminSlot] + f[kAmplitudeSlot] * sum);
    e.residuals[k] = residual;
    sumOfSquares += residual * residual;
  }
  return sumOfSquares;
}

NormalEquations NormalEquationsAt(const FitPairs& pairs, const FitVector& f,
                                  const FitEvaluation& e) {
  constexpr int p = kParameterCount;
  NormalEquations equations;
  // Every element is its own sum over the pairs in pair order; the whole
  // square is summed rather than one triangle because whole rows of eight
  // go two at a time.
  for (int i = 0; i < pairs.count; ++i) {
    const FitVector row = JacobianRow(pairs, f, e, i);
    const double residual = e.residuals[static_cast<std::size_t>(i)];
    for (int j = 0; j < p; ++j) {
      const double rowJ = row[j];
      // Accumulates into the zero-initialised arrays of a fresh NormalEquations.
      for (int k = 0; k < p; ++k) equations.matrix[j * p + k] += rowJ * row[k];
      equations.rightHandSide[j] += rowJ * residual;
    }
  }
  return equations;
}

void FitJacobian(std::span<const double> exposures, std::span<const double> densities,
                 int pointCount, const FitVector& parameters, FitLinearisation& linearisation) {
  const FitPairs pairs = PrepareFitPairs(exposures, densities, pointCount);
  for (int i = 0; i < pairs.count; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    // Unlike the cached path, this takes its derivatives and density from FitDensityPartials on
    // the raw exposure, pair by pair.
    const FitPartials row = FitDensityPartials(exposures[slot], parameters);
    linearisation.jacobian[slot] = row.derivatives;
    linearisation.residuals[slot] = densities[slot] - row.density;
  }
}

double FitResidualSum(std::span<const double> exposures, std::span<const double> densities,
                      int pointCount, const FitVector& parameters) {
  FitEvaluation evaluation;
  return EvaluateFitForm(PrepareFitPairs(exposures, densities, pointCount), parameters, evaluation);
}

NormalEquations BuildNormalEquations(const FitLinearisation& linearisation, int pointCount) {
  // The count is clamped to 0..kMaxPairs so the sums cannot read past the rows; each element is
  // summed on its own, in pair order.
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
    // Only the diagonal is scaled, by 1 + lambda: a diagonal of 4 with lambda 0.1 becomes 4.4. A
    // large lambda shrinks the step toward a scaled gradient step.
    damped[diagonal] = equations.matrix[diagonal] * (lambda + 1.0);
  }
  return SolveLinearSystem(kParameterCount, kParameterCount, damped, equations.rightHandSide, step);
}

TrialDecision JudgeTrial(double savedSum, double trialSum, double lambda, int iteration) {
  const double ratio = trialSum / savedSum;
  // Example: saved 1.0 and trial 12 give ratio 12, so the same equations are retried with ten
  // times the damping. Trial 0.5 gives ratio 0.5 and relative change 1, an accepted step.
  if (ratio > kRejectionRatio) return {TrialVerdict::kReject, kDampingIncrease * lambda};
  const double relativeChange =
      trialSum <= kNegligibleSum ? 0.0 : std::fabs(trialSum - savedSum) / trialSum;
  if (iteration >= kIterationLimit) return {TrialVerdict::kLimitReached, lambda};
  if (relativeChange <= kConvergenceTolerance) return {TrialVerdict::kConverged, lambda};
  // A worse sum within ten times the old one is still accepted, with the damping raised: 1.0 to
  // 1.5 is taken with lambda times ten, while a better sum cuts lambda to a tenth.
  const double next = ratio > 1.0 ? kDampingIncrease * lambda : kDampingDecrease * lambda;
  return {TrialVerdict::kAccept, next};
}

}  // namespace tonark
