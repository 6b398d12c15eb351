#include "model/start_estimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tonark {
namespace {

struct Pairs {
  std::vector<double> exposures;
  std::vector<double> densities;
  int Count() const { return static_cast<int>(exposures.size()); }
};

// Exposures 10^u for the given log exposures.
Pairs FromLogs(const std::vector<double>& logs, const std::vector<double>& densities) {
  Pairs pairs{{}, densities};
  for (double u : logs) pairs.exposures.push_back(std::pow(10.0, u));
  return pairs;
}

// The log exposure at which a start term is centred: Q = 10^(u c).
double Centre(const FitVector& f, int slot) { return std::log10(f[slot]) / f[slot + 1]; }

// Steepest between log exposure 2.0 and 2.5 (slope 1.6, line D = 1.6 u - 2.4).
const Pairs kCurve = FromLogs({0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5},
                              {0.1, 0.12, 0.2, 0.4, 0.8, 1.6, 2.0, 2.2, 2.3, 2.35});

TEST(EstimateStartParameters, CentresTheTermsOnTheSteepestLine) {
  const StartEstimate start =
      EstimateStartParameters(kCurve.exposures, kCurve.densities, kCurve.Count(), 0.1);
  ASSERT_EQ(start.estimateStatus, kEstimateFound);
  const FitVector& f = start.parameters;
  EXPECT_NEAR(f[0], (2.35 - 0.1) / 3, 1e-15);
  EXPECT_EQ(f[2], 2.0);
  EXPECT_EQ(f[4], 2.0);
  EXPECT_EQ(f[6], 2.0);
  EXPECT_EQ(f[7], 0.1);
  EXPECT_NEAR(Centre(f, 1), (0.1 + 2.4) / 1.6, 1e-12);   // where the line meets the fog
  EXPECT_NEAR(Centre(f, 3), 2.25, 1e-12);                // the middle of the steepest step
  EXPECT_NEAR(Centre(f, 5), (2.35 + 2.4) / 1.6, 1e-12);  // where it meets the last density
}

TEST(EstimateStartParameters, WithoutFogTheFirstTermStartsAtDensityZero) {
  const StartEstimate start =
      EstimateStartParameters(kCurve.exposures, kCurve.densities, kCurve.Count(), 0.0);
  ASSERT_EQ(start.estimateStatus, kEstimateFound);
  EXPECT_NEAR(Centre(start.parameters, 1), 2.4 / 1.6, 1e-12);
  EXPECT_EQ(start.parameters[7], 0.0);
  EXPECT_NEAR(start.parameters[0], 2.35 / 3, 1e-15);
}

// Slope 10 between the first two pairs is taken for noise; of the two
// slopes of 0.75 the first wins.
TEST(EstimateStartParameters, IgnoresCliffsAndKeepsTheFirstOfEqualSlopes) {
  const Pairs pairs = FromLogs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                               {0.5, 10.5, 10.75, 11.5, 12.25, 12.5, 13.25, 14.0, 14.25, 14.5});
  const StartEstimate start =
      EstimateStartParameters(pairs.exposures, pairs.densities, pairs.Count(), 0.5);
  ASSERT_EQ(start.estimateStatus, kEstimateFound);
  EXPECT_NEAR(Centre(start.parameters, 3), 2.5, 1e-12);
  EXPECT_NEAR(Centre(start.parameters, 1), (0.5 - 9.25) / 0.75, 1e-12);
}

// Nine distinct exposures, the last one measured four times: the repeats
// count for the density range but not for the line.
TEST(EstimateStartParameters, DropsRepeatedExposuresKeepingTheFirstDensity) {
  const Pairs pairs = FromLogs({0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4, 4, 4},
                               {0.1, 0.12, 0.2, 0.4, 0.8, 1.6, 2.0, 2.2, 2.35, 2.5, 2.6, 2.7});
  const StartEstimate start =
      EstimateStartParameters(pairs.exposures, pairs.densities, pairs.Count(), 0.1);
  ASSERT_EQ(start.estimateStatus, kEstimateFound);
  EXPECT_NEAR(Centre(start.parameters, 5), (2.35 + 2.4) / 1.6, 1e-12);
  EXPECT_NEAR(start.parameters[0], (2.7 - 0.1) / 3, 1e-15);

  // One repeat more leaves eight distinct exposures.
  const Pairs fewer = FromLogs({0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 3.5, 3.5, 3.5, 3.5},
                               {0.1, 0.12, 0.2, 0.4, 0.8, 1.6, 2.0, 2.2, 2.3, 2.4, 2.5, 2.6});
  const StartEstimate refused =
      EstimateStartParameters(fewer.exposures, fewer.densities, fewer.Count(), 0.1);
  EXPECT_EQ(refused.estimateStatus, kEstimateImpossible);
  EXPECT_EQ(refused.failure, FitFailure::kTooFewDistinctExposures);
}

struct Refusal {
  const char* name;
  Pairs pairs;
  FitFailure failure;
};

TEST(EstimateStartParameters, RefusesDataWithoutAUsableRise) {
  const auto withDensity = [](int index, double density) {
    Pairs pairs = kCurve;
    pairs.densities[index] = density;
    return pairs;
  };
  Pairs zeroExposure = kCurve;
  zeroExposure.exposures[0] = 0.0;
  Pairs falling = kCurve;
  std::reverse(falling.densities.begin(), falling.densities.end());
  Pairs flat = kCurve;
  std::fill(flat.densities.begin(), flat.densities.end(), 1.2);
  Pairs eight = kCurve;
  eight.exposures.resize(8);
  eight.densities.resize(8);

  const Refusal cases[] = {
      {"zero density", withDensity(6, 0.0), FitFailure::kNonPositiveDensity},
      {"negative density", withDensity(0, -0.01), FitFailure::kNonPositiveDensity},
      {"zero exposure", zeroExposure, FitFailure::kNonPositiveExposure},
      {"falling curve", falling, FitFailure::kNoRisingSlope},
      {"flat curve", flat, FitFailure::kNoRisingSlope},
      {"eight pairs", eight, FitFailure::kTooFewPairs},
  };
  for (const Refusal& c : cases) {
    const StartEstimate start =
        EstimateStartParameters(c.pairs.exposures, c.pairs.densities, c.pairs.Count(), 0.1);
    EXPECT_EQ(start.estimateStatus, kEstimateImpossible) << c.name;
    EXPECT_EQ(start.failure, c.failure) << c.name;
  }
}

TEST(EstimateStartParameters, NeverReadsBeyondTheArraysItIsGiven) {
  // A damaged count larger than the arrays: only the ten pairs held are read.
  const StartEstimate start =
      EstimateStartParameters(kCurve.exposures, kCurve.densities, 400, 0.1);
  EXPECT_EQ(start.estimateStatus, kEstimateFound);
  EXPECT_NEAR(Centre(start.parameters, 5), (2.35 + 2.4) / 1.6, 1e-12);
}

}  // namespace
}  // namespace tonark
