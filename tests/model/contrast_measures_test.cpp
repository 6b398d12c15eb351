#include "model/contrast_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "model/characteristic_model.h"
#include "model/derived_quantities.h"
#include "synthetic_curve.h"

namespace tonark {
namespace {

// Flat at the fog up to `knee`, then a straight line of slope `slope`, and
// flat again from `shoulder` on; over log E -1 to 4.
struct KneeAndLine {
  double fog, knee, slope, shoulder = 100.0;
  double lowLog = -1.0, highLog = 4.0;
  CurveStretch Stretch() const {
    return {[](const void* curve, double x) {
              const auto& c = *static_cast<const KneeAndLine*>(curve);
              return c.fog + c.slope * (std::clamp(x, c.knee, c.shoulder) - c.knee);
            },
            this, lowLog, highLog};
  }
};

TEST(ContrastIndexAndGBar, AStraightLineFromTheFogGivesItsSlope) {
  struct Case {
    double fog, knee, slope;
  };
  for (const Case c : {Case{0.10, 0.0, 0.40}, Case{0.25, 0.3, 0.58}, Case{0.08, 0.5, 0.70},
                       Case{0.30, -0.5, 1.00}, Case{0.05, 0.0, 2.50}}) {
    SCOPED_TRACE(c.slope);
    const KneeAndLine line{c.fog, c.knee, c.slope};
    const CurveStretch curve = line.Stretch();
    ASSERT_TRUE(ContrastIndex(curve, c.fog).has_value());
    EXPECT_NEAR(*ContrastIndex(curve, c.fog), c.slope, 0.001);
    ASSERT_TRUE(GBar(curve, c.fog).has_value());
    EXPECT_NEAR(*GBar(curve, c.fog), c.slope, 0.001);
  }
}

TEST(ContrastIndexAndGBar, AShoulderBeyondTheirPointsDoesNotMatter) {
  // CI 0.6: the far point lies 2.2 sin(31 deg) = 1.13 above the fog, at 1.89
  // log E from the knee; G-bar ends 1.67 from the knee.
  const KneeAndLine line{0.2, 0.0, 0.6, 1.95};
  EXPECT_NEAR(ContrastIndex(line.Stretch(), 0.2).value_or(0.0), 0.6, 0.001);
  EXPECT_NEAR(GBar(line.Stretch(), 0.2).value_or(0.0), 0.6, 0.001);
  // A flat shoulder before the far point leaves no line through the centre.
  const KneeAndLine early{0.2, 0.0, 0.6, 1.2};
  EXPECT_FALSE(ContrastIndex(early.Stretch(), 0.2).has_value());
}

TEST(ContrastIndexAndGBar, NothingWhenTheCurveIsTooShortOrFalls) {
  // 1.2 log E cannot hold the meter's 2.0 nor G-bar's 1.5.
  const KneeAndLine shortLine{0.1, 0.0, 0.5, 100.0, -1.0, 1.2};
  EXPECT_FALSE(ContrastIndex(shortLine.Stretch(), 0.1).has_value());
  EXPECT_FALSE(GBar(shortLine.Stretch(), 0.1).has_value());
  const KneeAndLine falling{2.0, -1.0, -0.5};
  EXPECT_FALSE(ContrastIndex(falling.Stretch(), 2.0).has_value());
  EXPECT_FALSE(GBar(falling.Stretch(), 2.0).has_value());
  // A base above the whole curve.
  const KneeAndLine low{0.1, 0.0, 0.5};
  EXPECT_FALSE(GBar(low.Stretch(), 5.0).has_value());
}

TEST(LogExposureAtDensity, FindsTheCrossingOrNothing) {
  const KneeAndLine line{0.1, 0.0, 0.5};
  const CurveStretch curve = line.Stretch();
  EXPECT_NEAR(LogExposureAtDensity(curve, 0.6).value_or(-9.0), 1.0, 1e-9);
  EXPECT_FALSE(LogExposureAtDensity(curve, 3.0).has_value());  // above the stretch's 2.1
  EXPECT_FALSE(LogExposureAtDensity(curve, 0.0).has_value());
}

TEST(ComputeContrastFigures, ARealFilmCurveLiesBelowGammaAndUsesTheReportsBase) {
  const testing::Curve film = testing::SyntheticCurve(testing::kSyntheticFilm, 21);
  const ContrastFigures figures =
      ComputeContrastFigures(film.exposures, film.pointCount, testing::kSyntheticFilm, 0.0);
  EXPECT_DOUBLE_EQ(figures.base, testing::kSyntheticFilm.dmin);
  ASSERT_TRUE(figures.contrastIndex && figures.gBar);
  const double gamma =
      FindMaximumGradient(testing::kSyntheticFilm, film.exposures[0], film.exposures[20])
          .maximumGradient;
  EXPECT_GT(*figures.contrastIndex, 0.3);
  EXPECT_LT(*figures.contrastIndex, gamma);
  EXPECT_GT(*figures.gBar, 0.3);
  EXPECT_LT(*figures.gBar, gamma);
  // A fog that differs from the model's lower density is the base.
  EXPECT_DOUBLE_EQ(
      ComputeContrastFigures(film.exposures, film.pointCount, testing::kSyntheticFilm, 0.3).base,
      0.3);
  // Without parameters or without two exposures there is nothing to measure.
  EXPECT_FALSE(ComputeContrastFigures(film.exposures, film.pointCount, {}, 0.1).contrastIndex);
  EXPECT_FALSE(
      ComputeContrastFigures(film.exposures, 1, testing::kSyntheticFilm, 0.1).contrastIndex);
}

}  // namespace
}  // namespace tonark
