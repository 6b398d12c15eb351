/*
 * Checks ComputeFitUncertainty, which gives standard errors for the eight parameters and for the
 * derived figures of a fitted curve. The check compares against a brute-force version built here.
 * That version takes the normal matrix from ModelPartialsAt, solves its inverse column by column,
 * and takes sigma from the residual sum over pairs minus eight. Each figure's gradient comes from
 * central differences of the figures. ModelPartialsAt is first checked against differences of the
 * model, and the last test covers the cases where an error is absent.
 */
#include "model/fit_uncertainty.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "model/characteristic_model.h"
#include "model/linear_system.h"
#include "model/parameter_calculation.h"
#include "model/synthetic_curve.h"

namespace tonark {
namespace {

using testing::Curve;
using testing::kSyntheticFilm;
using testing::SyntheticCurve;

// A synthetic film read with a fixed pattern of reading errors of about
// 0.01, then fitted as the program does.
struct NoisyFit {
  Curve curve;
  ModelParameters parameters;
};

NoisyFit FitNoisyCurve(int pairs) {
  NoisyFit f{SyntheticCurve(kSyntheticFilm, pairs), {}};
  // A fixed sine pattern of amplitude 0.012 gives repeatable noise. The fit status is ignored
  // here, and the first caller asserts Computed() instead.
  for (int i = 0; i < pairs; ++i) f.curve.densities[i] += 0.012 * std::sin(2.7 * i + 0.3);
  int status = 0;
  CalculateParameterFit(f.curve.exposures, f.curve.densities, pairs, f.curve.densities[0],
                        f.parameters, status);
  return f;
}

DerivedQuantities Figures(const NoisyFit& f, const ModelParameters& p) {
  // Fog is taken as the first reading and the reference densities are the defaults, matching the
  // calls under test.
  return ComputeDerivedQuantities(f.curve.exposures, f.curve.pointCount, p, f.curve.densities[0],
                                  ReferenceDensities{});
}

TEST(ModelPartialsAt, AgreeWithDifferencesOfTheModel) {
  for (double exposure : {2.0, 30.0, 400.0, 900.0}) {
    const ModelPartials m = ModelPartialsAt(kSyntheticFilm, exposure);
    const auto p = kSyntheticFilm.ToArray();
    for (int j = 0; j < 8; ++j) {
      auto up = p, down = p;
      // The step is relative to each slot. The tolerance mixes 1e-6 absolute with 1e-6 relative,
      // so near-zero partials still pass.
      const double h = 1e-6 * std::fabs(p[j]);
      up[j] += h;
      down[j] -= h;
      const auto pu = ModelParameters::FromArray(up), pd = ModelParameters::FromArray(down);
      const double dDensity = (ModelDensity(exposure, pu) - ModelDensity(exposure, pd)) / (2 * h);
      const double dGradient = (ModelDensityAndGradient(pu, exposure).gradient -
                                ModelDensityAndGradient(pd, exposure).gradient) /
                               (2 * h);
      EXPECT_NEAR(m.density[j], dDensity, 1e-6 * (1 + std::fabs(dDensity))) << exposure << " " << j;
      EXPECT_NEAR(m.gradient[j], dGradient, 1e-6 * (1 + std::fabs(dGradient))) << exposure << " " << j;
    }
  }
}

// The standard errors, computed the long way: (J^T J)^-1 column by column
// with the fit's own solver, and each figure's gradient by differences of
// the figures themselves.
TEST(ComputeFitUncertainty, AgreesWithTheCovarianceComputedTheLongWay) {
  const NoisyFit f = FitNoisyCurve(21);
  ASSERT_TRUE(f.parameters.Computed());
  const DerivedQuantities q = Figures(f, f.parameters);
  ASSERT_TRUE(q.sensitivityDefined);
  ASSERT_TRUE(q.averageGradientDefined);
  const FitUncertainty u = ComputeFitUncertainty(f.curve.exposures, f.curve.densities, 21,
                                                 f.parameters, f.curve.densities[0],
                                                 ReferenceDensities{}, q);
  ASSERT_TRUE(u.Available());
  // 21 pairs minus 8 parameters leave 13 degrees of freedom.
  EXPECT_EQ(u.degreesOfFreedom, 13);
  const double sum = ResidualSumOfSquares(f.curve.exposures, f.curve.densities, 21, f.parameters);
  EXPECT_DOUBLE_EQ(u.sigma, std::sqrt(sum / 13));

  std::array<double, 64> normal{};
  for (int i = 0; i < 21; ++i) {
    const auto row = ModelPartialsAt(f.parameters, f.curve.exposures[i]).density;
    for (int j = 0; j < 8; ++j)
      for (int k = 0; k < 8; ++k) normal[j * 8 + k] += row[j] * row[k];
  }
  // Solving against unit vector j gives column j of the inverse. The normal matrix is symmetric,
  // so its inverse is too, and the index order does not matter.
  std::array<std::array<double, 8>, 8> inverse{};  // inverse[column][row]
  for (int j = 0; j < 8; ++j) {
    std::array<double, 8> unit{};
    unit[j] = 1.0;
    ASSERT_EQ(SolveLinearSystem(8, 8, normal, unit, inverse[j]), kSystemSolved);
  }
  // This is first-order propagation: the error of a figure with parameter gradient g is sigma
  // times sqrt(g^T (J^T J)^-1 g).
  const auto spread = [&](const std::array<double, 8>& g) {
    double v = 0.0;
    for (int j = 0; j < 8; ++j)
      for (int k = 0; k < 8; ++k) v += g[j] * inverse[k][j] * g[k];
    return u.sigma * std::sqrt(v);
  };
  for (int j = 0; j < 8; ++j) {
    ASSERT_TRUE(u.parameters[j]);
    // For a single parameter, g is a unit vector, which leaves sigma times the root of the
    // diagonal entry.
    EXPECT_NEAR(*u.parameters[j], u.sigma * std::sqrt(inverse[j][j]), 1e-6 * *u.parameters[j]);
  }

  // Differences of the figures over steps that move them well beyond the
  // bisection's own tolerance.
  std::array<double, 8> speed{}, average{}, gamma{};
  const auto p = f.parameters.ToArray();
  for (int j = 0; j < 8; ++j) {
    auto up = p, down = p;
    const double h = 2e-3 * std::fabs(p[j]);
    up[j] += h;
    down[j] -= h;
    const DerivedQuantities qu = Figures(f, ModelParameters::FromArray(up));
    const DerivedQuantities qd = Figures(f, ModelParameters::FromArray(down));
    // Differencing down minus up gives the derivative of -log10 of the sensitivity, which is the
    // quantity reported as speedLogExposure below.
    speed[j] = (std::log10(qd.sensitivity) - std::log10(qu.sensitivity)) / (2 * h);
    average[j] = (qu.averageGradient - qd.averageGradient) / (2 * h);
    gamma[j] = (qu.maximumGradient - qd.maximumGradient) / (2 * h);
  }
  ASSERT_TRUE(u.speedLogExposure && u.speedLogExposureError && u.averageGradient &&
              u.maximumGradient && u.dmin && u.dmax);
  EXPECT_NEAR(*u.speedLogExposure, -std::log10(q.sensitivity), 1e-12);
  // The 2 % allowance covers the difference quotients and the bisection behind the figures.
  EXPECT_NEAR(*u.speedLogExposureError, spread(speed), 0.02 * spread(speed));
  EXPECT_NEAR(*u.averageGradient, spread(average), 0.02 * spread(average));
  EXPECT_NEAR(*u.maximumGradient, spread(gamma), 0.02 * spread(gamma));
  // DMIN's error equals that of slot 7 alone.
  EXPECT_DOUBLE_EQ(*u.dmin, *u.parameters[7]);
  // DMAX's error is propagated with weight 3 on slot 0 and weight 1 on slot 7.
  EXPECT_NEAR(*u.dmax, spread({3, 0, 0, 0, 0, 0, 0, 1}), 1e-6 * *u.dmax);
}

TEST(ComputeFitUncertainty, IsMissingWhereItIsUndefined) {
  const NoisyFit f = FitNoisyCurve(21);
  const DerivedQuantities q = Figures(f, f.parameters);
  const auto at = [&](const Curve& c, int n, const ModelParameters& p, const DerivedQuantities& d) {
    return ComputeFitUncertainty(c.exposures, c.densities, n, p, c.densities[0],
                                 ReferenceDensities{}, d);
  };
  // Eight pairs leave no degree of freedom.
  EXPECT_FALSE(at(f.curve, 8, f.parameters, q).Available());
  EXPECT_FALSE(at(f.curve, 8, f.parameters, q).speedLogExposureError);
  // Twelve readings at three exposures cannot tell eight parameters apart.
  Curve three = f.curve;
  for (int i = 0; i < 12; ++i) {
    // Exposures cycle through 1, 10 and 100, so the Jacobian has at most three distinct rows and
    // rank at most three. The alternating 0.01 keeps the residual sum above zero.
    three.exposures[i] = std::pow(10.0, 1.0 * (i % 3));
    three.densities[i] = ModelDensity(three.exposures[i], f.parameters) + 0.01 * (i % 2);
  }
  EXPECT_FALSE(at(three, 12, f.parameters, q).Available());
  EXPECT_FALSE(at(three, 12, f.parameters, q).maximumGradient);
  // A figure that is not computable has no error; the others keep theirs.
  DerivedQuantities notComputable = q;
  // Both figures are switched off together. The average gradient loses its error, and the
  // sensitivity takes the speed and its error with it, while the maximum gradient keeps its error.
  notComputable.averageGradientDefined = false;
  notComputable.sensitivityDefined = false;
  const FitUncertainty u = at(f.curve, 21, f.parameters, notComputable);
  EXPECT_TRUE(u.Available());
  EXPECT_FALSE(u.averageGradient);
  EXPECT_FALSE(u.speedLogExposure);
  EXPECT_FALSE(u.speedLogExposureError);
  EXPECT_TRUE(u.maximumGradient);
  // No parameters, no errors.
  EXPECT_FALSE(at(f.curve, 21, ModelParameters{}, q).Available());
}

}  // namespace
}  // namespace tonark
