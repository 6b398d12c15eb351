/*
 * Tests RescaleExposures, which changes the exposure multiple of a fitted data set in place: each
 * exposure is multiplied by new/old and the model's scale parameters s1, s2 and s3 by old/new, the
 * value reported as the ratio, so the model density at each pair stays the same. Each test starts
 * from a fresh Scaled and compares against an untouched copy or kFitted. Refused cases must leave
 * both the exposures and the parameters exactly as they were.
 */
#include "model/exposure_scaling.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "model/characteristic_model.h"

namespace tonark {
namespace {

// The fixed parameter set every Scaled starts from, and the reference the tests compare against
// after rescaling.
const ModelParameters kFitted{0.9, 0.066, 2.1, 0.013, 1.9, 0.0025, 1.8, 0.16};

// Fifty exposure slots with ten pairs filled with 1, 2, 4 … 512; the zero slots check that unused
// entries are left alone.
struct Scaled {
  std::array<double, 50> exposures{};
  ModelParameters parameters = kFitted;
  Scaled() {
    for (int i = 0; i < 10; ++i) exposures[i] = std::pow(2.0, i);  // ten pairs, the rest 0.0
  }
};

TEST(RescaleExposures, KeepsTheCurveThroughTheRescaledPairs) {
  Scaled data;
  const Scaled before;
  const ExposureScaling scaling = RescaleExposures(data.exposures, data.parameters, 1.0, 2.0);
  EXPECT_EQ(scaling.status, kScalingDone);
  // The ratio is old over new: 1.0 / 2.0 = 0.5.
  EXPECT_EQ(scaling.ratio, 0.5);
  EXPECT_TRUE(scaling.changed);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(data.exposures[i], 2.0 * before.exposures[i]);
    // Doubling the exposures while halving s1 and s3 must leave every model density unchanged to
    // rounding.
    EXPECT_NEAR(ModelDensity(data.exposures[i], data.parameters),
                ModelDensity(before.exposures[i], kFitted), 1e-14);
  }
  for (int i = 10; i < 50; ++i) EXPECT_EQ(data.exposures[i], 0.0);
  EXPECT_EQ(data.parameters.s1, kFitted.s1 / 2);
  EXPECT_EQ(data.parameters.s3, kFitted.s3 / 2);
  EXPECT_EQ(data.parameters.c2, kFitted.c2);
  EXPECT_EQ(data.parameters.amplitude, kFitted.amplitude);
  EXPECT_EQ(data.parameters.dmin, kFitted.dmin);
}

TEST(RescaleExposures, GoesByTheRatioOfOldAndNewMultiple) {
  Scaled data;
  const Scaled before;
  RescaleExposures(data.exposures, data.parameters, 1.0, 2.0);
  // The same multiple again gives a ratio of 1, and changed is false.
  const ExposureScaling again = RescaleExposures(data.exposures, data.parameters, 2.0, 2.0);
  EXPECT_EQ(again.ratio, 1.0);
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(data.exposures[3], 2.0 * before.exposures[3]);

  // From 2 to 3 the exposures grow by 3/2 more, 2·1.5 = 3 times the originals, and s2 becomes
  // kFitted.s2 / 2 · 2/3 = kFitted.s2 / 3.
  const ExposureScaling third = RescaleExposures(data.exposures, data.parameters, 2.0, 3.0);
  EXPECT_TRUE(third.changed);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(data.exposures[i], 3.0 * before.exposures[i], 1e-12);
  EXPECT_NEAR(data.parameters.s2, kFitted.s2 / 3.0, 1e-17);
}

TEST(RescaleExposures, RefusesMultiplesThatAreNotPositive) {
  // NaN and infinity are refused along with zero and negative multiples.
  for (double multiple : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    Scaled data;
    const ExposureScaling scaling = RescaleExposures(data.exposures, data.parameters, 1.0, multiple);
    EXPECT_EQ(scaling.status, kScalingRefused) << multiple;
    EXPECT_FALSE(scaling.changed);
    EXPECT_EQ(data.exposures, Scaled().exposures);
    EXPECT_EQ(data.parameters, kFitted);
  }
}

TEST(RescaleExposures, RefusesMultiplesThatPushValuesOutOfRange) {
  // From a multiple of 1e-300 to 1e300 every exposure would overflow; the
  // other way round every exposure would fall to 0.
  for (auto [oldMultiple, newMultiple] : {std::pair{1e-300, 1e300}, std::pair{1e300, 1e-300}}) {
    Scaled data;
    const ExposureScaling scaling =
        RescaleExposures(data.exposures, data.parameters, oldMultiple, newMultiple);
    EXPECT_EQ(scaling.status, kScalingRefused) << newMultiple;
    EXPECT_EQ(data.exposures, Scaled().exposures);
    EXPECT_EQ(data.parameters, kFitted);
  }
}

}  // namespace
}  // namespace tonark
