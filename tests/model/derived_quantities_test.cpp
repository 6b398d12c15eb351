#include "model/derived_quantities.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "model/characteristic_model.h"

namespace tonark {
namespace {

// Three identical terms centred at exposure 1: D = 0.1 + 3 / (E^-2 + 1).
const ModelParameters kIdentical{1.0, 1.0, 2.0, 1.0, 2.0, 1.0, 2.0, 0.1};
const std::array<double, 2> kRange{0.01, 100.0};

// The exposure at which kIdentical reaches a density.
double ExposureOf(double density) {
  const double t = (density - 0.1) / 3.0;
  return std::pow(1.0 / t - 1.0, -0.5);
}

TEST(FindMaximumGradient, FindsTheSteepestPointInTheMiddleThird) {
  ModelParameters p = kIdentical;
  p.dmin = 0.0;
  const MaximumGradient m = FindMaximumGradient(p, 0.01, 100.0);
  EXPECT_NEAR(m.maximumGradient, 1.5 * std::log(10.0), 1e-9);
  EXPECT_NEAR(m.maximumGradient, 3.4539, 1e-4);
  EXPECT_NEAR(m.exposureAtMaximum, 1.0, 1e-5);
  EXPECT_NEAR(m.densityAtMaximum, 1.5, 1e-5);
}

TEST(FindMaximumGradient, KeepsItsSignAndPrefersTheMiddleOnATie) {
  ModelParameters falling = kIdentical;
  falling.amplitude = -1.0;
  EXPECT_NEAR(FindMaximumGradient(falling, 0.01, 100.0).maximumGradient, -1.5 * std::log(10.0),
              1e-9);

  // Gradation factors of 0 make every term flat: all three candidates have
  // gradient 0, and the middle third's wins.
  const ModelParameters flat{1.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.1};
  const MaximumGradient m = FindMaximumGradient(flat, 0.001, 1000.0);
  EXPECT_EQ(m.maximumGradient, 0.0);
  EXPECT_GE(m.exposureAtMaximum, 0.1 * (1 - 1e-9));
  EXPECT_LE(m.exposureAtMaximum, 10.0 * (1 + 1e-9));

  const MaximumGradient none = FindMaximumGradient(kIdentical, 0.0, 100.0);
  EXPECT_EQ(none.maximumGradient, 0.0);
  EXPECT_EQ(none.exposureAtMaximum, 0.0);
}

TEST(ExposureAtDensity, BisectsOrEndsAtTheUpperEndOrGivesUp) {
  EXPECT_NEAR(ExposureAtDensity(kIdentical, 1.6, 0.01, 100.0), 1.0, 1e-5);
  EXPECT_NEAR(ExposureAtDensity(kIdentical, 0.7, 0.01, 100.0), ExposureOf(0.7), 1e-5);
  // No crossing: the search runs up against the upper end without saying so.
  EXPECT_NEAR(ExposureAtDensity(kIdentical, 5.0, 0.01, 100.0), 100.0, 1e-3);
  // A crossing at 1e-11 in [1e-12, 1e3] cannot be narrowed to 1e-5 of the
  // exposure in 50 halvings: not found.
  ModelParameters early = kIdentical;
  early.s1 = early.s2 = early.s3 = 1e11;
  EXPECT_EQ(ExposureAtDensity(early, 1.6, 1e-12, 1e3), 0.0);
}

struct BaseCase {
  double fog;
  double base;
};

TEST(ComputeDerivedQuantities, MeasuresFromTheModelsLowerDensityUnlessTheFogDiffers) {
  const BaseCase cases[] = {
      {0.0, 0.1},     // no fog given
      {0.115, 0.1},   // within 0.02 above
      {0.085, 0.1},   // within 0.02 below
      {0.125, 0.125}, // further off: the fog is the base
      {0.4, 0.4},
  };
  for (const BaseCase& c : cases) {
    const DerivedQuantities q = ComputeDerivedQuantities(kRange, 2, kIdentical, c.fog, {});
    EXPECT_NEAR(q.sensitivity, 1.0 / ExposureOf(c.base + 1.0), 2e-5) << "fog " << c.fog;
    EXPECT_EQ(q.dmin, 0.1);
    EXPECT_EQ(q.dmax, 3.1);
  }
}

TEST(ComputeDerivedQuantities, AverageGradientBetweenTheReferences) {
  const DerivedQuantities q = ComputeDerivedQuantities(kRange, 2, kIdentical, 0.0, {});
  // From 0.25 to 2.0 above 0.1: exposures 1/sqrt(11) and sqrt(2).
  EXPECT_NEAR(q.averageGradient, 3.5 / std::log10(22.0), 1e-4);
  EXPECT_NEAR(q.maximumGradient, 1.5 * std::log(10.0), 1e-9);
}

struct ReferenceCase {
  const char* name;
  ReferenceDensities references;
  bool sensitivity;
  bool averageGradient;
};

TEST(ComputeDerivedQuantities, LeavesFiguresAtZeroWhenATargetIsOutOfReach) {
  // The floor is 0.05 in single precision: 0.0500000005 lies below it.
  const ReferenceCase cases[] = {
      {"defaults", {1.0, 2.0, 0.25}, true, true},
      {"sensitivity above DMAX", {3.2, 2.0, 0.25}, false, true},
      {"sensitivity at DMAX", {3.0, 2.0, 0.25}, false, true},
      {"sensitivity below the floor", {0.0500000005, 2.0, 0.25}, false, true},
      {"sensitivity just above it", {0.0500000008, 2.0, 0.25}, true, true},
      {"equal gradient references", {1.0, 1.0, 1.0}, true, false},
      {"upper reference above DMAX", {1.0, 3.5, 0.25}, true, false},
      {"lower reference below the floor", {1.0, 2.0, 0.04}, true, false},
  };
  for (const ReferenceCase& c : cases) {
    const DerivedQuantities q = ComputeDerivedQuantities(kRange, 2, kIdentical, 0.0, c.references);
    EXPECT_EQ(q.sensitivity != 0.0, c.sensitivity) << c.name;
    EXPECT_EQ(q.averageGradient != 0.0, c.averageGradient) << c.name;
  }
}

TEST(ComputeDerivedQuantities, WithoutMeasuredExposuresOnlyTheDensityRange) {
  const std::array<double, 50> none{};  // a data set that carries only parameters
  for (int count : {0, 12}) {
    const DerivedQuantities q = ComputeDerivedQuantities(none, count, kIdentical, 0.1, {});
    EXPECT_EQ(q.dmin, 0.1);
    EXPECT_EQ(q.dmax, 3.1);
    EXPECT_EQ(q.sensitivity, 0.0);
    EXPECT_EQ(q.averageGradient, 0.0);
    EXPECT_EQ(q.maximumGradient, 0.0);
  }
}

TEST(ComputeReportQuantities, ResidualsDeviationAndDensityOne) {
  std::array<double, 9> exposures{};
  std::array<double, 9> densities{};
  for (int i = 0; i < 9; ++i) {
    exposures[i] = std::pow(10.0, -2.0 + 0.5 * i);
    densities[i] = ModelDensity(exposures[i], kIdentical) + (i % 2 == 0 ? 0.01 : -0.01);
  }
  const DerivedQuantities q = ComputeReportQuantities(exposures, densities, 9, kIdentical, 0.0, {});
  EXPECT_NEAR(q.sumOfSquares, 9 * 1e-4, 1e-15);
  ASSERT_TRUE(q.standardDeviationDefined);
  EXPECT_NEAR(q.standardDeviation, std::sqrt(9 * 1e-4), 1e-15);  // divided by 9 - 8
  EXPECT_NEAR(q.exposureAtDensityOne, ExposureOf(1.0), 1e-5);
  EXPECT_TRUE(q.exposureAtDensityOneDefined);

  // Density 1.0 is absolute: a curve that lies above it everywhere (DMIN
  // 1.2), or never reaches it within the measured exposures, has no
  // exposure at density 1.0 (the last exposure is not one).
  ModelParameters dense = kIdentical;
  dense.dmin = 1.2;
  const DerivedQuantities high = ComputeReportQuantities(exposures, densities, 9, dense, 0.0, {});
  EXPECT_FALSE(high.exposureAtDensityOneDefined);
  EXPECT_EQ(high.exposureAtDensityOne, 0.0);
  const DerivedQuantities shortRange =
      ComputeReportQuantities(exposures, densities, 9, kIdentical, 0.0, {});
  EXPECT_TRUE(shortRange.exposureAtDensityOneDefined);
  std::array<double, 9> low{};
  for (int i = 0; i < 9; ++i) low[i] = exposures[i] * 1e-6;  // all far below density 1.0
  const DerivedQuantities below = ComputeReportQuantities(low, densities, 9, kIdentical, 0.0, {});
  EXPECT_FALSE(below.exposureAtDensityOneDefined);

  const DerivedQuantities eight = ComputeReportQuantities(exposures, densities, 8, kIdentical, 0.0, {});
  EXPECT_FALSE(eight.standardDeviationDefined);
  EXPECT_EQ(eight.standardDeviation, 0.0);
  EXPECT_FALSE(StandardDeviation(1.0, 8).has_value());
  EXPECT_EQ(StandardDeviation(0.04, 9), 0.2);
}

}  // namespace
}  // namespace tonark
