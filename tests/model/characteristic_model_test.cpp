/*
 * Tests the three-term density model against its own derivatives and its fit form. ModelDensity
 * gives the curve, ModelDensityAndGradient its slope per decade of exposure, and GradientChange
 * the sign of the bend. ReportFormToFitForm and FitFormToReportForm convert between parameter
 * layouts, and FitDensity and FitDensityPartials must agree with the report form. Each analytic
 * result is checked against central differences.
 */
#include "model/characteristic_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tonark {
namespace {

const double kLn10 = std::log(10.0);

// Three distinct terms, as a film curve has.
const ModelParameters kFilm{0.9, 0.066, 2.1, 0.013, 1.9, 0.0025, 1.8, 0.16};

TEST(ModelDensity, TermsAtTheirMidpointAddHalfTheirHeight) {
  // Exposure 4 times each s of 0.25 is 1, so each term gives half of 0.7 whatever its gradation:
  // 0.2 + 3 × 0.35 = 1.25.
  const double exposure = 4.0;
  const ModelParameters p{0.7, 1.0 / exposure, 1.3, 1.0 / exposure, 2.5, 1.0 / exposure, 0.4, 0.2};
  EXPECT_DOUBLE_EQ(ModelDensity(exposure, p), 0.2 + 1.5 * 0.7);
}

TEST(ModelDensity, RunsFromDminToDmax) {
  // At near-zero exposure no term has risen; at 1e15 all three are full, giving 0.16 + 3 × 0.9 =
  // 2.86.
  EXPECT_NEAR(ModelDensity(1e-12, kFilm), kFilm.dmin, 1e-12);
  EXPECT_NEAR(ModelDensity(1e15, kFilm), kFilm.dmin + 3 * kFilm.amplitude, 1e-12);
}

TEST(ModelDensityAndGradient, IdenticalTermsAreSteepestAtTheirMidpoint) {
  const ModelParameters p{1.0, 1.0, 2.0, 1.0, 2.0, 1.0, 2.0, 0.0};
  const DensityAndGradient at = ModelDensityAndGradient(p, 1.0);
  EXPECT_EQ(at.density, 1.5);
  // Three terms each of slope 0.5 per natural-log unit give 1.5 ln 10 per decade.
  EXPECT_DOUBLE_EQ(at.gradient, 1.5 * kLn10);
  EXPECT_NEAR(at.gradient, 3.4539, 1e-4);
  // The steepest point is where the gradient stops changing, so the curvature is exactly zero
  // there.
  EXPECT_EQ(GradientChange(1.0, p), 0.0);
}

// The gradient is dD/dlog10(E) and the curvature function has the sign of
// dG/dlnE: both checked against central differences along the film curve.
TEST(ModelDensityAndGradient, MatchDifferencesOfTheDensity) {
  // Sixteen points from log E -0.5 to 3.25; the step h is in log10 E, so the difference is a slope
  // per decade.
  for (double logExposure = -0.5; logExposure < 3.5; logExposure += 0.25) {
    const double e = std::pow(10.0, logExposure);
    const double h = 1e-5;
    const double up = std::pow(10.0, logExposure + h);
    const double down = std::pow(10.0, logExposure - h);
    const DensityAndGradient at = ModelDensityAndGradient(kFilm, e);
    EXPECT_DOUBLE_EQ(at.density, ModelDensity(e, kFilm));
    const double slope = (ModelDensity(up, kFilm) - ModelDensity(down, kFilm)) / (2 * h);
    EXPECT_NEAR(at.gradient, slope, 1e-7) << "log E " << logExposure;

    const double bend = ModelDensityAndGradient(kFilm, up).gradient -
                        ModelDensityAndGradient(kFilm, down).gradient;
    const double change = GradientChange(e, kFilm);
    // Near an inflection the difference of two gradients is rounding noise, so only clear signs
    // are compared.
    if (std::fabs(change) > 1e-6) {
      EXPECT_EQ(change > 0, bend > 0) << "log E " << logExposure;
    }
  }
}

TEST(FitDensity, NonPositiveGradationGivesTheFailureValue) {
  const FitVector good = ReportFormToFitForm(kFilm);
  // Slots 2, 4 and 6 hold the gradations.
  for (int slot : {2, 4, 6}) {
    for (double c : {0.0, -1.0}) {
      FitVector f = good;
      f[slot] = c;
      EXPECT_EQ(FitDensity(10.0, f), kFitFailureValue) << "slot " << slot << " C " << c;
    }
  }
  EXPECT_NE(FitDensity(10.0, good), kFitFailureValue);
}

TEST(FitDensity, AgreesWithTheReportFormBothWays) {
  const FitVector f = ReportFormToFitForm(kFilm);
  EXPECT_DOUBLE_EQ(f[1], std::pow(kFilm.s1, -kFilm.c1));
  const ModelParameters back = FitFormToReportForm(f);
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_NEAR(back.ToArray()[slot], kFilm.ToArray()[slot], 1e-15 * std::fabs(kFilm.ToArray()[slot]));
  }
  for (double e : {0.5, 3.0, 70.0, 900.0, 4000.0}) {
    EXPECT_NEAR(FitDensity(e, f), ModelDensity(e, kFilm), 1e-13) << "E " << e;
  }
}

TEST(FitDensityPartials, MatchCentralDifferences) {
  const FitVector f = ReportFormToFitForm(kFilm);
  for (double e : {0.8, 12.0, 150.0, 2500.0}) {
    const FitPartials row = FitDensityPartials(e, f);
    EXPECT_DOUBLE_EQ(row.density, FitDensity(e, f));
    for (int slot = 0; slot < 8; ++slot) {
      // A floor of 1e-3 keeps the step usable when a slot is near zero.
      const double h = 1e-6 * std::max(std::fabs(f[slot]), 1e-3);
      FitVector up = f;
      FitVector down = f;
      up[slot] += h;
      down[slot] -= h;
      const double difference = (FitDensity(e, up) - FitDensity(e, down)) / (2 * h);
      const double scale = std::max(std::fabs(difference), 1e-12);
      EXPECT_NEAR(row.derivatives[slot], difference, 1e-5 * scale) << "E " << e << " slot " << slot;
    }
  }
}

}  // namespace
}  // namespace tonark
