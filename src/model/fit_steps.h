// The pieces of one Levenberg-Marquardt iteration of the fit, each usable on
// its own: linearisation, normal equations, damped step, and the verdict on
// a trial point.
#pragma once

#include <array>
#include <span>

#include "model/characteristic_model.h"
#include "model/measured_pairs.h"

namespace tonark {

inline constexpr double kStartSumLimit = 20.0;         // start sum must be below this
inline constexpr double kDivergenceLimit = 10000.0;    // a trial sum this large ends the fit
inline constexpr double kStartDamping = 0.1;           // lambda at the first iteration
inline constexpr double kDampingIncrease = 10.0;       // lambda after a worse step
inline constexpr double kDampingDecrease = 0.1;        // lambda after a better step
inline constexpr double kRejectionRatio = 10.0;        // new/old sum above this: retry with more damping
inline constexpr double kConvergenceTolerance = 1e-8;  // |S_new - S_old| / S_new
inline constexpr int kIterationLimit = 300;
// A sum of squares this small means residuals of 1e-13 or less: the curve is
// met to rounding, and the relative change of sums at that level is noise
// that would keep an exact fit from ever converging.
inline constexpr double kNegligibleSum = 1e-24;

// Jacobian of the fit form and residuals (measured - fit-form density) at
// every pair; rows beyond the pair count are not used.
struct FitLinearisation {
  std::array<FitVector, kMaxPairs> jacobian{};
  std::array<double, kMaxPairs> residuals{};
};

// J^T J (row-major, 8 x 8) and J^T r.
struct NormalEquations {
  std::array<double, kParameterCount * kParameterCount> matrix{};
  FitVector rightHandSide{};
};

// The measured pairs as the iteration uses them: ln E is taken once per fit,
// not once per evaluation.
struct FitPairs {
  std::array<double, kMaxPairs> logExposures{};
  std::array<double, kMaxPairs> densities{};
  int count = 0;
};
FitPairs PrepareFitPairs(std::span<const double> exposures, std::span<const double> densities,
                         int pointCount);

// What one evaluation of the fit form leaves at every pair: for each term
// U = E^(-C), V = Q U and T = 1 / (V + 1), and the residual. The sum of
// squares of a trial point and, once the point is accepted, its Jacobian
// come from the same evaluation, so no power is taken twice.
struct FitEvaluation {
  std::array<std::array<double, 3>, kMaxPairs> u{};
  std::array<std::array<double, 3>, kMaxPairs> v{};
  std::array<std::array<double, 3>, kMaxPairs> t{};
  std::array<double, kMaxPairs> residuals{};
};

// The residual sum of squares at `parameters`, or kFitFailureValue when a
// C_i <= 0 (nothing is evaluated then).
double EvaluateFitForm(const FitPairs& pairs, const FitVector& parameters,
                       FitEvaluation& evaluation);

// J^T J and J^T r at the point of `evaluation`, in one pass over the pairs.
NormalEquations NormalEquationsAt(const FitPairs& pairs, const FitVector& parameters,
                                  const FitEvaluation& evaluation);

void FitJacobian(std::span<const double> exposures, std::span<const double> densities,
                 int pointCount, const FitVector& parameters, FitLinearisation& linearisation);

// Sum over the pairs of (density - FitDensity)^2, or kFitFailureValue as soon
// as FitDensity returns it.
double FitResidualSum(std::span<const double> exposures, std::span<const double> densities,
                      int pointCount, const FitVector& parameters);

NormalEquations BuildNormalEquations(const FitLinearisation& linearisation, int pointCount);

// Solves (A + lambda diag(A)) step = g. The normal equations are not
// changed, so a rejected step re-damps the same linearisation.
// Returns the LinearSystemError of the solve.
int SolveDampedStep(const NormalEquations& equations, double lambda, FitVector& step);

enum class TrialVerdict {
  kReject,        // new sum more than ten times the old: same iteration, more damping
  kLimitReached,  // iteration limit: stop without convergence
  kConverged,     // relative change of the sum within the tolerance
  kAccept,        // take the trial point and go on
};

struct TrialDecision {
  TrialVerdict verdict = TrialVerdict::kAccept;
  double lambda = kStartDamping;  // the damping for the next solve
};

// The tests on a trial point, in the order that matters: rejection first,
// then the iteration limit (a point that converges at the last iteration is
// still reported as not converged), then convergence. savedSum is never
// negligible here (the fit ends as soon as a sum is); a negligible trial sum,
// 0 included, counts as converged instead of being divided by.
TrialDecision JudgeTrial(double savedSum, double trialSum, double lambda, int iteration);

}  // namespace tonark
