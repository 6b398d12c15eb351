// The chart of a development series on the screen: round axes, titles,
// numbers and caption in the stroke font.
#include "plot/development_chart.h"

#include <cmath>

#include "plot/plot_screen.h"

namespace tonark {
namespace {

TEST(RoundAxisTo, StepsOfOneTwoOrFiveAndATopOnAStep) {
  struct Case {
    double top;
    int intervals;
    float roundTop;
    float step;
  } cases[] = {{24.2, 8, 25.0f, 5.0f},  {1.69, 6, 2.0f, 0.5f}, {0.83, 6, 1.0f, 0.2f},
               {100.0, 8, 100.0f, 20.0f}, {3.0, 6, 3.0f, 0.5f}, {0.0, 6, 1.0f, 0.2f},
               {-2.0, 6, 1.0f, 0.2f}};
  for (const Case& c : cases) {
    const RoundAxis axis = RoundAxisTo(c.top, c.intervals);
    EXPECT_FLOAT_EQ(axis.top, c.roundTop) << c.top;
    EXPECT_FLOAT_EQ(axis.step, c.step) << c.top;
  }
}

class DevelopmentChartScreen : public testing::PlotScreen {
 protected:
  DevelopmentChart Series(DevelopmentLawKind kind) {
    DevelopmentChart chart;
    for (double t : {240.0, 330.0, 450.0, 660.0, 1020.0, 1320.0}) {
      chart.points.push_back({t, 1.6 * -std::expm1(-t / 600.0)});
    }
    chart.law = kind == DevelopmentLawKind::kSaturating ? FitSaturatingLaw(chart.points)
                                                        : FitLogTimeLine(chart.points);
    chart.contrastTitle = "GAMMA";
    chart.caption = {"gamma = 1.600 (1 - exp(-t / 10.00 min))", "second line"};
    return chart;
  }
};

TEST_F(DevelopmentChartScreen, TimeInMinutesContrastAndCaption) {
  DevelopmentChart chart = Series(DevelopmentLawKind::kSaturating);
  chart.targets = {{DevelopmentPoint{416.0, 0.8}, "N"}};
  const DevelopmentChartRange range = ChartRangeOf(chart);
  EXPECT_FLOAT_EQ(range.minutes, 25.0f);  // 22 min and 10 % more
  EXPECT_FLOAT_EQ(range.contrast, 2.0f);   // the law at 25 min, 1.52, and 10 % more
  DrawDevelopmentChart(chart, 2.5f, 0.6f);
  std::vector<std::string> all;
  for (const DrawnText& t : texts) all.push_back(t.text);
  const std::vector<std::string> expected = {
      "0", "5", "10", "15", "20", "25",                  // time axis
      "0", "0.5", "1.0", "1.5", "2.0",                   // contrast axis
      "DEVELOPMENT TIME [MIN]", "GAMMA",                 // titles
      "gamma = 1.600 (1 - exp(-t / 10.00 min))", "second line"};
  EXPECT_EQ(all, expected);
  // The caption's lines one under the other above the frame.
  ASSERT_EQ(texts.size(), expected.size());
  EXPECT_GT(texts[13].y, kDevelopmentChartFrame.y2);
  EXPECT_LT(texts[14].y, texts[13].y);
  EXPECT_FLOAT_EQ(texts[12].angle, 90.0f);
}

// The line in log time runs below 0 for short times: it is cut at the frame
// and the axes stay as they are.
TEST_F(DevelopmentChartScreen, ALineInLogTimeStaysInsideTheFrame) {
  const DevelopmentChart chart = Series(DevelopmentLawKind::kLogTimeLine);
  ASSERT_LT(LawContrast(chart.law, 10.0), 0.0);
  DrawDevelopmentChart(chart, 2.5f, 0.6f);
  EXPECT_EQ(TextsWithOrigin(6).size(), 7U);  // six time numbers and the time title
  EXPECT_EQ(Plot().clipOn, 0);                // left clipped to the paper
}

}  // namespace
}  // namespace tonark
