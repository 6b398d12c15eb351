/*
 * Checks the separate pieces of one damped least-squares iteration: the verdict and new damping
 * for a trial sum, the damped solve of the normal equations, and the residual sum with its failure
 * value. A last test runs a full linearise, build and solve pass. JudgeTrial is fed from a table.
 * The other tests build their inputs from the synthetic film, whose fit-form parameters reproduce
 * its densities to rounding.
 */
#include "model/fit_steps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/linear_system.h"
#include "model/synthetic_curve.h"

namespace tonark {
namespace {

using testing::Curve;
using testing::kSyntheticFilm;
using testing::SyntheticCurve;

struct Trial {
  const char* name;
  double savedSum;
  double trialSum;
  int iteration;
  TrialVerdict verdict;
  double lambda;  // from 0.1
};

// The table pins the order of the checks. A trial more than ten times the saved sum is rejected
// even at iteration 300, while exactly ten times is kept. A kept worse trial raises lambda tenfold
// to 1.0, and a better one lowers it to 0.01. A drop of 5e-9 from 1.0 converges but 2e-8 does not.
// Convergence at iteration 300 is reported as the limit, and at 299 as convergence.
TEST(JudgeTrial, TestsRejectionThenLimitThenConvergence) {
  const Trial cases[] = {
      {"more than ten times worse", 1.0, 10.5, 5, TrialVerdict::kReject, 1.0},
      {"rejected even at the limit", 1.0, 10.5, 300, TrialVerdict::kReject, 1.0},
      {"ten times worse is kept", 1.0, 10.0, 5, TrialVerdict::kAccept, 1.0},
      {"worse is kept with more damping", 1.0, 1.5, 5, TrialVerdict::kAccept, 1.0},
      {"better lowers the damping", 1.0, 0.5, 5, TrialVerdict::kAccept, 0.1 * 0.1},
      {"change within the tolerance", 1.0, 1.0 - 5e-9, 5, TrialVerdict::kConverged, 0.1},
      {"change just above it", 1.0, 1.0 - 2e-8, 5, TrialVerdict::kAccept, 0.1 * 0.1},
      {"no change", 0.3, 0.3, 1, TrialVerdict::kConverged, 0.1},
      {"converged on the last iteration", 1.0, 1.0, 300, TrialVerdict::kLimitReached, 0.1},
      {"converged on the one before", 1.0, 1.0, 299, TrialVerdict::kConverged, 0.1},
      {"sum of exactly zero", 1e-3, 0.0, 5, TrialVerdict::kConverged, 0.1},
      {"sum at rounding level", 3e-22, 2e-30, 5, TrialVerdict::kConverged, 0.1},
      {"small but measurable sum", 3e-18, 2e-22, 5, TrialVerdict::kAccept, 0.1 * 0.1},
  };
  for (const Trial& c : cases) {
    // Every case starts from lambda 0.1, so the expected lambda is 0.1 unchanged, 1.0 or 0.01.
    const TrialDecision decision = JudgeTrial(c.savedSum, c.trialSum, 0.1, c.iteration);
    EXPECT_EQ(decision.verdict, c.verdict) << c.name;
    EXPECT_EQ(decision.lambda, c.lambda) << c.name;
  }
}

TEST(SolveDampedStep, MultipliesOnlyTheDiagonalByOnePlusLambda) {
  NormalEquations equations;
  for (int j = 0; j < 8; ++j) {
    equations.matrix[j * 8 + j] = j + 1.0;
    equations.rightHandSide[j] = 2.0 * (j + 1.0);
  }
  // The single symmetric off-diagonal pair turns rows 0 and 7 into a 2 x 2 system, so any damping
  // applied off the diagonal would show in their steps.
  equations.matrix[0 * 8 + 7] = equations.matrix[7 * 8 + 0] = 0.5;
  const NormalEquations before = equations;
  for (double lambda : {0.0, 0.1, 1000.0}) {
    FitVector step{};
    ASSERT_EQ(SolveDampedStep(equations, lambda, step), kSystemSolved);
    // Rows 1..6 stand alone: (1 + lambda) a_jj step_j = g_j.
    for (int j = 1; j < 7; ++j) EXPECT_NEAR(step[j], 2.0 / (1.0 + lambda), 1e-14) << lambda;
    // Rows 0 and 7 are coupled through the undamped off-diagonal 0.5.
    const double a = 1.0 + lambda;
    const double d = 8.0 * (1.0 + lambda);
    // At lambda 0 this gives a = 1, d = 8 and det = 7.75, so step 0 = 8 / 7.75 ≈ 1.032 and step 7
    // = 15 / 7.75 ≈ 1.935.
    const double det = a * d - 0.25;
    EXPECT_NEAR(step[0], (2.0 * d - 0.5 * 16.0) / det, 1e-14) << lambda;
    EXPECT_NEAR(step[7], (a * 16.0 - 0.5 * 2.0) / det, 1e-14) << lambda;
  }
  // The same equations serve all three lambdas, so damping left in the matrix would compound and
  // break the later expectations.
  EXPECT_EQ(equations.matrix, before.matrix);
}

TEST(FitResidualSum, SumsSquaresOrGivesTheFailureValue) {
  const Curve curve = SyntheticCurve(kSyntheticFilm, 10);
  FitVector f = ReportFormToFitForm(kSyntheticFilm);
  EXPECT_LT(FitResidualSum(curve.exposures, curve.densities, 10, f), 1e-28);
  f[7] += 0.01;  // every residual becomes -0.01
  // Ten residuals of -0.01 each give 10 × 1e-4 = 1e-3.
  EXPECT_NEAR(FitResidualSum(curve.exposures, curve.densities, 10, f), 10 * 1e-4, 1e-15);
  // A zero in slot 4 is the same start that FitParameters rejects as a bad start sum.
  f[4] = 0.0;
  EXPECT_EQ(FitResidualSum(curve.exposures, curve.densities, 10, f), kFitFailureValue);
}

// One linearisation and one damped step from a point near the truth: the
// Gauss-Newton step lands almost on it, and more damping takes shorter steps
// (measured in the scale of the damped diagonal).
TEST(FitSteps, OneDampedStepApproachesTheTruth) {
  const Curve curve = SyntheticCurve(kSyntheticFilm, 20);
  const FitVector truth = ReportFormToFitForm(kSyntheticFilm);
  FitVector start = truth;
  // The odd-even alternation scales each slot by 1.002 or 0.998, putting the start 0.2 % off the
  // truth in every slot.
  for (int j = 0; j < 8; ++j) start[j] *= 1.0 + 0.002 * (j % 2 == 0 ? 1 : -1);
  const double startSum = FitResidualSum(curve.exposures, curve.densities, 20, start);

  FitLinearisation linearisation;
  FitJacobian(curve.exposures, curve.densities, 20, start, linearisation);
  EXPECT_NEAR(linearisation.residuals[3], curve.densities[3] - FitDensity(curve.exposures[3], start),
              1e-15);
  const NormalEquations equations = BuildNormalEquations(linearisation, 20);

  double previousLength = INFINITY;
  for (double lambda : {0.0, 0.1, 10.0}) {
    FitVector step{};
    ASSERT_EQ(SolveDampedStep(equations, lambda, step), kSystemSolved);
    FitVector trial = start;
    double length = 0.0;
    for (int j = 0; j < 8; ++j) {
      trial[j] += step[j];
      // Weighting by the undamped diagonal keeps slots whose values differ by orders of magnitude
      // comparable in one length.
      length += equations.matrix[j * 8 + j] * step[j] * step[j];
    }
    const double trialSum = FitResidualSum(curve.exposures, curve.densities, 20, trial);
    EXPECT_LT(trialSum, startSum) << lambda;
    if (lambda == 0.0) {
      // From this close, the Gauss-Newton step must cut the sum more than a thousandfold.
      EXPECT_LT(trialSum, startSum * 1e-3);
    }
    EXPECT_LT(length, previousLength) << lambda;
    previousLength = length;
  }
}

}  // namespace
}  // namespace tonark
