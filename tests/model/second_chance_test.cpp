#include "model/second_chance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/derived_quantities.h"
#include "model/start_estimate.h"
#include "model/synthetic_curve.h"

namespace tonark {
namespace {

using testing::Curve;
using testing::kSyntheticFilm;
using testing::SyntheticCurve;

FitVector StartOf(const Curve& curve, double fog) {
  return EstimateStartParameters(curve.exposures, curve.densities, curve.pointCount, fog).parameters;
}

// From the start estimate of an exact curve the method finds the curve again;
// the terms may come out in another order, so the curves are compared.
TEST(SecondChanceFit, FindsAnExactCurveFromTheStartEstimate) {
  const Curve curve = SyntheticCurve(kSyntheticFilm, 20);
  const SecondChanceResult result =
      SecondChanceFit(curve.exposures, curve.densities, 20, StartOf(curve, kSyntheticFilm.dmin));
  ASSERT_TRUE(result.converged);
  EXPECT_EQ(result.starts, 2);  // the first two agree: no further start runs
  EXPECT_GT(result.evaluations, 0);
  EXPECT_LT(result.sumOfSquares, 1e-20);
  EXPECT_EQ(result.sumOfSquares,
            ResidualSumOfSquares(curve.exposures, curve.densities, 20, result.parameters));
  for (double e : {1.0, 3.0, 30.0, 300.0, 1000.0}) {
    EXPECT_NEAR(ModelDensity(e, result.parameters), ModelDensity(e, kSyntheticFilm), 1e-9) << e;
  }
  EXPECT_TRUE(SecondChanceParametersValid(result.parameters));
}

// The end point of a stopped iteration is one of the starts: given the exact
// parameters and start values without a logarithm (no other start), the
// method keeps them.
TEST(SecondChanceFit, StartsFromWhereTheIterationStopped) {
  const Curve curve = SyntheticCurve(kSyntheticFilm, 15);
  const FitVector unusable{};
  const SecondChanceResult result =
      SecondChanceFit(curve.exposures, curve.densities, 15, unusable, &kSyntheticFilm);
  ASSERT_TRUE(result.converged);
  EXPECT_EQ(result.starts, 1);
  EXPECT_LT(result.sumOfSquares, 1e-20);
}

TEST(SecondChanceFit, GivesNothingWithoutUsablePairs) {
  Curve curve = SyntheticCurve(kSyntheticFilm, 20);
  const FitVector start = StartOf(curve, kSyntheticFilm.dmin);
  EXPECT_FALSE(SecondChanceFit(curve.exposures, curve.densities, 8, start).converged);
  curve.exposures[4] = 0.0;  // no logarithm
  const SecondChanceResult zero = SecondChanceFit(curve.exposures, curve.densities, 20, start);
  EXPECT_FALSE(zero.converged);
  EXPECT_EQ(zero.starts, 0);
  EXPECT_FALSE(zero.parameters.Computed());
}

TEST(SecondChanceParametersValid, NeedsPositiveGradationsAndFiniteSensitivities) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  struct Case {
    const char* name;
    int slot;
    double value;
    bool valid;
  } cases[] = {
      {"as made", 0, kSyntheticFilm.amplitude, true},
      {"C2 zero", 4, 0.0, false},
      {"C3 negative", 6, -1.5, false},
      {"C1 not a number", 2, nan, false},
      {"S1 zero", 1, 0.0, false},
      {"S2 infinite", 3, inf, false},
      {"no amplitude", 0, 0.0, false},
      {"DMIN not a number", 7, nan, false},
      {"negative DMIN", 7, -0.2, true},
  };
  for (const Case& c : cases) {
    auto p = kSyntheticFilm.ToArray();
    p[static_cast<std::size_t>(c.slot)] = c.value;
    EXPECT_EQ(SecondChanceParametersValid(ModelParameters::FromArray(p)), c.valid) << c.name;
  }
}

}  // namespace
}  // namespace tonark
