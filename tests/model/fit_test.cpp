/*
 * Drives FitParameters end to end, mostly from start values found by EstimateStartParameters and
 * sometimes from hand-set fit-form vectors. The cases cover exact recovery of synthetic curves,
 * stopping at the 300-iteration limit with usable parameters, and converging at once from an exact
 * start. They also cover each failure reason with its cleared parameters. Finally, an observer's
 * trial sequence on a measured curve from the test data shows how rejected steps are retried
 * without advancing the count.
 */
#include "model/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/film_curves.h"
#include "model/fit_steps.h"
#include "model/start_estimate.h"
#include "model/synthetic_curve.h"

namespace tonark {
namespace {

using testing::Curve;
using testing::LineInLogExposure;
using testing::kSyntheticFilm;
using testing::SyntheticCurve;

// The estimate uses the supplied fog and is expected to succeed, so a curve unsuited to estimation
// fails here rather than inside the fit.
FitResult FitFromEstimate(const Curve& curve, double fog, FitObserver* observer = nullptr) {
  const StartEstimate start =
      EstimateStartParameters(curve.exposures, curve.densities, curve.pointCount, fog);
  EXPECT_EQ(start.estimateStatus, kEstimateFound);
  return FitParameters(curve.exposures, curve.densities, curve.pointCount, start.parameters,
                       observer);
}

void ExpectParameters(const ModelParameters& actual, const ModelParameters& expected,
                      double relative) {
  const auto a = actual.ToArray();
  const auto e = expected.ToArray();
  for (int slot = 0; slot < 8; ++slot) {
    // The tolerance is relative to the expected slot, so a zero slot would have to match exactly.
    EXPECT_NEAR(a[slot], e[slot], relative * std::fabs(e[slot])) << "slot " << slot;
  }
}

TEST(FitParameters, RecoversPerfectCurves) {
  for (int pairs : {20, 50}) {
    const Curve curve = SyntheticCurve(kSyntheticFilm, pairs);
    const FitResult fit = FitFromEstimate(curve, kSyntheticFilm.dmin);
    EXPECT_EQ(fit.fitStatus, kFitConverged) << pairs;
    EXPECT_EQ(fit.failure, FitFailure::kNone) << pairs;
    EXPECT_LE(fit.sumOfSquares, 1e-24) << pairs;
    ExpectParameters(fit.parameters, kSyntheticFilm, 1e-9);
  }
}

// A single logistic step leaves the three terms free to trade places: the
// fit crawls along that valley until the iteration limit, with parameters
// that still describe the curve.
TEST(FitParameters, StopsAtTheIterationLimitKeepingTheParameters) {
  Curve curve;
  curve.pointCount = 15;
  for (int i = 0; i < curve.pointCount; ++i) {
    // Log exposure runs from 0 to 3 in steps of 3/14, and the density climbs 2.0 above a base of
    // 0.1 around log exposure 1.5.
    const double logExposure = 3.0 * i / (curve.pointCount - 1);
    curve.exposures[i] = std::pow(10.0, logExposure);
    curve.densities[i] = 0.1 + 2.0 / (1.0 + std::pow(10.0, -2.0 * (logExposure - 1.5)));
  }
  const FitResult fit = FitFromEstimate(curve, curve.densities[0]);
  EXPECT_EQ(fit.fitStatus, kFitNotConverged);
  // The count equals the limit exactly, and the parameters are kept even though the fit is marked
  // not converged.
  EXPECT_EQ(fit.iterations, 300);
  EXPECT_TRUE(fit.parameters.Computed());
  EXPECT_LT(fit.sumOfSquares, 1e-12);
  for (int i = 0; i < curve.pointCount; ++i) {
    EXPECT_NEAR(ModelDensity(curve.exposures[i], fit.parameters), curve.densities[i], 1e-6);
  }
}

TEST(FitParameters, StartValuesThatFitExactlyConvergeAtOnce) {
  const Curve curve = SyntheticCurve(kSyntheticFilm, 12);
  // Terms with S = 1 give Q = 1 whatever C is: exact in both forms.
  const ModelParameters exact{0.5, 1.0, 1.5, 1.0, 2.0, 1.0, 3.0, 0.2};
  Curve flat = curve;
  for (int i = 0; i < flat.pointCount; ++i) flat.densities[i] = ModelDensity(flat.exposures[i], exact);
  const FitResult fit = FitParameters(flat.exposures, flat.densities, flat.pointCount,
                                      ReportFormToFitForm(exact));
  // The model reproduces its own densities bit for bit, so the start sum is 0 and no iteration is
  // counted.
  ASSERT_EQ(fit.sumOfSquares, 0.0);
  EXPECT_EQ(fit.fitStatus, kFitConverged);
  EXPECT_EQ(fit.iterations, 0);
  EXPECT_EQ(fit.parameters, exact);

  // A start met to rounding but not exactly: its sum is the one reported.
  flat.densities[3] += 1e-13;
  const double startSum = FitResidualSum(flat.exposures, flat.densities, flat.pointCount,
                                         ReportFormToFitForm(exact));
  ASSERT_GT(startSum, 0.0);
  const FitResult near = FitParameters(flat.exposures, flat.densities, flat.pointCount,
                                       ReportFormToFitForm(exact));
  EXPECT_EQ(near.fitStatus, kFitConverged);
  // The reported sum must equal the start sum exactly, which ties the result to the start values.
  EXPECT_EQ(near.sumOfSquares, startSum);
}

struct BadStart {
  const char* name;
  int pointCount;
  int slot;
  double value;
  FitFailure failure;
};

TEST(FitParameters, FailsWithoutUsableStartValues) {
  const Curve curve = SyntheticCurve(kSyntheticFilm, 20);
  // Eight pairs are too few for eight parameters. The other rows keep 20 pairs and spoil one slot
  // each, and each spoiled start is caught as a bad start sum.
  const BadStart cases[] = {
      {"eight pairs", 8, 0, 0.9, FitFailure::kTooFewPairs},
      {"gradation factor zero", 20, 4, 0.0, FitFailure::kBadStartSum},
      {"start sum of 20 or more", 20, 7, 1.2, FitFailure::kBadStartSum},
      {"start sum not a number", 20, 0, std::nan(""), FitFailure::kBadStartSum},
  };
  for (const BadStart& c : cases) {
    FitVector start = ReportFormToFitForm(kSyntheticFilm);
    start[c.slot] = c.value;
    const FitResult fit = FitParameters(curve.exposures, curve.densities, c.pointCount, start);
    EXPECT_EQ(fit.fitStatus, kFitFailed) << c.name;
    EXPECT_EQ(fit.failure, c.failure) << c.name;
    // On every failure the parameters come back not computed.
    EXPECT_FALSE(fit.parameters.Computed()) << c.name;
  }
}

TEST(FitParameters, FailsWhenTheIterationBreaksDown) {
  // A straight line pulls a gradation factor through zero at once; the same
  // line with a zigzag throws the sum past 10000.
  const FitResult line = FitFromEstimate(LineInLogExposure(12, 0.0), 0.1);
  EXPECT_EQ(line.fitStatus, kFitFailed);
  EXPECT_EQ(line.failure, FitFailure::kNonPositiveGradation);
  // This failure reports the failure value as its sum, while divergence below reports the actual
  // sum reached.
  EXPECT_EQ(line.sumOfSquares, kFitFailureValue);
  EXPECT_FALSE(line.parameters.Computed());

  const Curve zigzagCurve = LineInLogExposure(20, 0.02);
  const FitResult zigzag = FitFromEstimate(zigzagCurve, zigzagCurve.densities[0]);
  EXPECT_EQ(zigzag.fitStatus, kFitFailed);
  EXPECT_EQ(zigzag.failure, FitFailure::kDiverged);
  EXPECT_GE(zigzag.sumOfSquares, 10000.0);

  // No amplitude: the Q and C columns of the Jacobian are all zero.
  const Curve curve = SyntheticCurve(kSyntheticFilm, 20);
  FitVector start = ReportFormToFitForm(kSyntheticFilm);
  start[0] = 0.0;
  // Unlike the start-sum case above, which set only slot 7, this start also zeroes slot 0. Its
  // failure as a singular system rather than a bad start sum shows that it got past the start
  // check to the solve.
  start[7] = 1.2;
  const FitResult flat = FitParameters(curve.exposures, curve.densities, 20, start);
  EXPECT_EQ(flat.fitStatus, kFitFailed);
  EXPECT_EQ(flat.failure, FitFailure::kSingularSystem);
}

// The measured curve "4 min 3e" needs steps retried with more damping.
struct Recorder : FitObserver {
  std::vector<std::pair<int, double>> trials;
  int started = 0;
  int ended = 0;
  double startSum = -1.0;
  void FitStarted() override { ++started; }
  void StartSumComputed(double sum) override { startSum = sum; }
  void TrialComputed(int iteration, double sum) override { trials.emplace_back(iteration, sum); }
  void FitEnded() override { ++ended; }
};

TEST(FitParameters, ReportsEveryTrialAndRejectedStepsKeepTheirIteration) {
  const auto films = testing::ReadFilmCurves(TONARK_TEST_DATA "/delta100-ddx-2017.csv");
  ASSERT_EQ(films.size(), 12u);
  const testing::FilmCurve& film = films[1];
  ASSERT_EQ(film.name, "4 min 3e");
  Recorder recorder;
  const FitResult fit = FitFromEstimate(film.curve, film.fogDensity, &recorder);
  EXPECT_EQ(fit.fitStatus, kFitConverged);
  EXPECT_EQ(recorder.started, 1);
  EXPECT_EQ(recorder.ended, 1);
  EXPECT_GT(recorder.startSum, 0.0);
  EXPECT_LT(recorder.startSum, 20.0);
  ASSERT_FALSE(recorder.trials.empty());
  // Iterations count from 1, and the last trial is the one whose sum the fit reports.
  EXPECT_EQ(recorder.trials.front().first, 1);
  EXPECT_EQ(recorder.trials.back().first, fit.iterations);
  EXPECT_EQ(recorder.trials.back().second, fit.sumOfSquares);
  int repeats = 0;
  for (std::size_t i = 1; i < recorder.trials.size(); ++i) {
    const auto& [previous, previousSum] = recorder.trials[i - 1];
    const auto& [current, currentSum] = recorder.trials[i];
    // A repeated number marks a retry of the same iteration; any other trial must advance the
    // number by one.
    ASSERT_TRUE(current == previous || current == previous + 1);
    if (current == previous) {
      // The comparison base is the trial before the repeated one, or the start sum when the very
      // first trial is the one retried.
      ++repeats;
      // Only a step more than ten times worse is retried.
      EXPECT_GT(previousSum, 10.0 * (i >= 2 ? recorder.trials[i - 2].second : recorder.startSum));
    }
  }
  EXPECT_GT(repeats, 0);
  // Each rejected step costs one extra trial without advancing the count; for example, 31
  // iterations with 3 retries would give 34 trials.
  EXPECT_EQ(static_cast<int>(recorder.trials.size()), fit.iterations + repeats);
}

}  // namespace
}  // namespace tonark
