#include "plot/curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dataset/data_set.h"
#include "model/characteristic_model.h"
#include "platform/keyboard.h"
#include "plot/plot_screen.h"
#include "plotdev/plot_state.h"

namespace tonark {
namespace {


// A film curve: DMIN 0.2, three terms of height 0.9 (DMAX 2.9).
constexpr ModelParameters kFilm{0.9, 1.0, 2.0, 0.3, 1.5, 0.05, 1.2, 0.2};

// n measured pairs at log exposures from `from` to `to`, on the model.
DataSet Measured(int n, double from, double to) {
  DataSet d;
  d.pointCount = n;
  for (int i = 0; i < n; ++i) {
    const double e = std::pow(10.0, from + (to - from) * i / (n - 1));
    d.exposures[static_cast<std::size_t>(i)] = e;
    d.densities[static_cast<std::size_t>(i)] = ModelDensity(e, kFilm) + 0.02 * ((i % 3) - 1);
  }
  d.parameters = kFilm;
  return d;
}

CurveData CurveOf(const DataSet& d) {
  return CurveData{d.exposures, d.densities, d.pointCount, d.parameters};
}

class CurvesTest : public testing::PlotScreen {
 protected:
  // Dots of the plot area in the given colour.
  static int DotsOfColour(int colour) {
    int n = 0;
    for (int y = 39; y <= 379; ++y) {
      for (int x = 0; x <= 486; ++x) n += Dot(1, x, y) == colour;
    }
    return n;
  }
  // A characteristic plot on new axes drawn at once, pen 1: the dots drawn.
  int CharacteristicDots(const DataSet& d, float markerSize) {
    ClearPlot();
    DrawAxesOfKind(Axes(), kCharacteristicPlot, d.pointCount, 2.5f);
    DrawCharacteristicCurve(CurveOf(d), Axes().Range(1), 1, 1, markerSize);
    return DotsOfColour(15);
  }
  // The pen and line type chosen, then the curve on the characteristic
  // axes of the sheet, as the plot menu draws it.
  // False when the pen choice was cancelled.
  bool ChooseAndDraw(const DataSet& d, int& pen, int& lineType, float markerSize) {
    if (!ChoosePenAndLineType(pen, lineType)) return false;
    RestoreAxes(Axes(), kCharacteristicPlot);
    DrawCharacteristicCurve(CurveOf(d), Axes().Range(1), pen, lineType, markerSize);
    return true;
  }
};

TEST_F(CurvesTest, OneHundredTwentySamplesReachBeyondTheMeasurements) {
  const DataSet d = Measured(17, -0.5, 2.5);
  const SampleInterval interval = CurveInterval(CurveOf(d), Axes().Range(1));
  EXPECT_NEAR(interval.from, -0.6, 1e-6);
  EXPECT_NEAR(interval.to, 2.6, 1e-6);
  const CurveSamples s = SampleModelCurve(CurveOf(d), ModelCurve::Characteristic, Axes().Range(1));
  EXPECT_NEAR(s.x[0], -0.6, 1e-6);
  EXPECT_NEAR(s.x[1] - s.x[0], 3.2 / 119, 1e-6);
  EXPECT_NEAR(s.x[119], 2.6, 1e-5);
  for (std::size_t i : {0u, 60u, 119u}) {
    EXPECT_NEAR(s.y[i], ModelDensity(std::pow(10.0, s.x[i]), kFilm), 1e-6) << i;
  }
  // The gradient curve runs over density, sampled at the same exposures.
  const CurveSamples g = SampleModelCurve(CurveOf(d), ModelCurve::Gradient, Axes().Range(1));
  for (std::size_t i : {0u, 60u, 119u}) {
    const DensityAndGradient dg = ModelDensityAndGradient(kFilm, std::pow(10.0, s.x[i]));
    EXPECT_NEAR(g.x[i], dg.density, 1e-6) << i;
    EXPECT_NEAR(g.y[i], dg.gradient, 1e-5) << i;
  }
}

TEST_F(CurvesTest, ParametersOnlyCurveSpansTheAxisRangeWithoutMarkers) {
  DataSet d;
  d.parameters = kFilm;
  const SampleInterval interval = CurveInterval(CurveOf(d), Axes().Range(1));
  EXPECT_NEAR(interval.from, 0.1, 1e-6);
  EXPECT_NEAR(interval.to, 3.4, 1e-6);
  EXPECT_EQ(CharacteristicDots(d, 3.0f), CharacteristicDots(d, -1.0f));
  // Its residual plot is the axes alone (pen 3 would draw in colour 2).
  DrawResidualAxes(Axes(), d.pointCount, 2.5f);
  DrawResidualCurve(CurveOf(d), 3, 1);
  EXPECT_EQ(DotsOfColour(2), 0);
}

TEST_F(CurvesTest, MarkerSizeZeroBecomesTheDefaultAndNegativeDrawsNone) {
  const DataSet d = Measured(12, 0.0, 3.0);
  const int none = CharacteristicDots(d, -0.6f);
  const int zero = CharacteristicDots(d, 0.0f);
  EXPECT_GT(zero, none);
  EXPECT_EQ(CharacteristicDots(d, 0.6f), zero);
}

TEST_F(CurvesTest, WithoutParametersOnlyThePointsAreDrawn) {
  DataSet d = Measured(12, 0.0, 3.0);
  const int withCurve = CharacteristicDots(d, 0.6f);
  d.parameters = ModelParameters{};
  const int pointsOnly = CharacteristicDots(d, 0.6f);
  const int axesOnly = CharacteristicDots(d, -1.0f);
  EXPECT_GT(pointsOnly, axesOnly);
  EXPECT_GT(withCurve, pointsOnly);
}

TEST_F(CurvesTest, ResidualsOfTwelvePointsInThePen) {
  const DataSet d = Measured(12, 0.0, 3.0);
  DrawResidualAxes(Axes(), d.pointCount, 2.5f);
  DrawResidualCurve(CurveOf(d), 3, 1);
  EXPECT_EQ(Axes().Range(3), (AxisRange{0, 13, -0.05f, 0.05f}));
  // Pen 3 draws in colour 2. Residual i is measured minus model:
  // 0.02 x ((i - 1) % 3 - 1), at normalised x = 35 + 90 i / 13.
  for (int i = 1; i <= 12; ++i) {
    const double residual = 0.02 * (((i - 1) % 3) - 1);
    const int x = NearestInt(3.4 * (35 + 90.0 * i / 13));
    const int y = 39 + NearestInt(3.4 * (25 + 44 * (residual + 0.05) / 0.1));
    int red = 0;
    for (int dx = -2; dx <= 2; ++dx) {
      for (int dy = -2; dy <= 2; ++dy) red += Dot(1, x + dx, y + dy) == 2;
    }
    EXPECT_GT(red, 2) << "point " << i;
  }
}

TEST_F(CurvesTest, PenAndLineTypeChoices) {
  const DataSet d = Measured(12, 0.0, 3.0);
  int pen = 3, lineType = 2;
  float markerSize = 0.6f;
  SetAxesDrawn(1, 0, 0, 0);
  Run("", [&] { ChooseAndDraw(d, pen, lineType, markerSize); });
  EXPECT_EQ(Text(10, 63, 11), "   ペン選択");
  EXPECT_EQ(Text(11, 63, 8), " NO. 1  ");
  EXPECT_EQ(Text(17, 63, 8), " NO. 7  ");
  EXPECT_TRUE(Attr(13, 63).reverse) << "the last pen is offered";
  EXPECT_EQ(Attr(11, 63).colour, kWhite);
  EXPECT_EQ(Dot(1, 590, 190), 15);  // pen 1: white
  EXPECT_EQ(Dot(1, 590, 130), 3);   // pen 4: colour 3

  // Pen 4, then the line types with their samples in its colour.
  Run("{DOWN}{RET}", [&] { ChooseAndDraw(d, pen, lineType, markerSize); });
  EXPECT_EQ(Text(12, 63, 9), " 線種選択");
  EXPECT_EQ(Text(13, 63, 9), " 実   線 ");
  EXPECT_EQ(Text(16, 63, 9), " 1点鎖線 ");
  EXPECT_EQ(Text(17, 63, 9), " 2点鎖線 ");
  EXPECT_TRUE(Attr(14, 63).reverse) << "the last line type is offered";
  EXPECT_EQ(Dot(1, 570, 149), 3);  // solid
  int dotted = 0;
  for (int x = 570; x <= 626; ++x) dotted += Dot(1, x, 129) == 3;
  EXPECT_GT(dotted, 20);
  EXPECT_LT(dotted, 40);

  // ESC at the line type goes back to the pen; ESC there cancels.
  bool chosen = true;
  ASSERT_TRUE(Run("{DOWN}{RET}{ESC}{ESC}",
                  [&] { chosen = ChooseAndDraw(d, pen, lineType, markerSize); }));
  EXPECT_FALSE(chosen);
  EXPECT_EQ(lineType, 2);
  EXPECT_EQ(DotsOfColour(3), 0) << "nothing drawn";
  EXPECT_EQ(Text(10, 63, 17), std::string(17, ' '));

  pen = 1;
  ASSERT_TRUE(Run("{DOWN}{RET}{ESC}{RET}{DOWN}{DOWN}{RET}",
                  [&] { ChooseAndDraw(d, pen, lineType, markerSize); }));
  EXPECT_EQ(pen, 2);
  EXPECT_EQ(lineType, 4);  // two down from the 2 offered
  EXPECT_GT(DotsOfColour(1), 0);
}

}  // namespace
}  // namespace tonark
