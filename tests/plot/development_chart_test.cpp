// The chart of a development series on the screen: round axes, titles,
// numbers and caption in the stroke font.
#include "plot/development_chart.h"

#include <cmath>
#include <string>
#include <vector>

#include "plot/plot_screen.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"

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
      "gamma = 1.600 (1 - exp(-t / 10.00 min))", "second line",
      "N"};                                              // the target's label
  EXPECT_EQ(all, expected);
  // The caption's lines one under the other above the frame.
  ASSERT_EQ(texts.size(), expected.size());
  EXPECT_GT(texts[13].y, kDevelopmentChartFrame.y2);
  EXPECT_LT(texts[14].y, texts[13].y);
  EXPECT_FLOAT_EQ(texts[12].angle, 90.0f);
  // The label reads upwards beside the target's line at 416 s.
  EXPECT_FLOAT_EQ(texts[15].angle, 90.0f);
  const float perMinute = (kDevelopmentChartFrame.x2 - kDevelopmentChartFrame.x1) / 25.0f;
  EXPECT_NEAR(texts[15].x, kDevelopmentChartFrame.x1 + 416.0f / 60.0f * perMinute, 0.01f);
}

// However many lines and however long: the caption stays on the page,
// above the frame, each line under the one before, and every target is
// labelled.
TEST_F(DevelopmentChartScreen, TheCaptionAlwaysFitsItsPage) {
  const float pageWidth =
      static_cast<float>((DeviceArea().x2 - DeviceArea().x1) / DeviceScale());
  struct Case {
    const char* name;
    std::vector<std::string> caption;
  } cases[] = {
      {"two lines", {"law", "N: CI 0.58 at 6.5 min"}},
      {"seven lines", {"Delta 100 in DD-X", "CI = 1.510 (1 - exp(-t / 13.34 min))",
                       "N-2: CI 0.40 at 4.1 min (95 %: 3.6 to 4.6)",
                       "N-1: CI 0.50 at 5.4 min (95 %: 4.7 to 6.0)",
                       "N: CI 0.58 at 6.5 min (95 %: 5.7 to 7.2)",
                       "N+1: CI 0.70 at 8.3 min (95 %: 7.5 to 9.2)",
                       "N+2: CI 0.88 at 11.7 min (95 %: 10.6 to 12.7)"}},
      {"a long title", {std::string(200, 'W'), "law"}},
      {"twelve targets", std::vector<std::string>(14, "T: CI 0.50 at 5.4 min, extrapolated")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    texts.clear();
    DevelopmentChart chart = Series(DevelopmentLawKind::kSaturating);
    chart.caption = c.caption;
    for (double t : {250.0, 330.0, 400.0, 500.0, 700.0}) {
      chart.targets.push_back({{t, LawContrast(chart.law, t)}, "N" + std::to_string(int(t))});
    }
    DrawDevelopmentChart(chart, 2.5f, 0.6f);
    std::vector<const DrawnText*> lines;
    std::vector<std::string> labels;
    for (const DrawnText& t : texts) {
      if (t.origin == 3 && t.angle == 0.0f) lines.push_back(&t);
      if (t.text.starts_with("N") && t.angle == 90.0f && t.origin == 1) labels.push_back(t.text);
    }
    ASSERT_EQ(lines.size(), c.caption.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const DrawnText& line = *lines[k];
      EXPECT_LE(line.height, 2.5f);
      EXPECT_LE(line.y, 100.0f);  // the top of its box
      EXPECT_GT(line.y - kCellHeight * line.height, kDevelopmentChartFrame.y2);
      EXPECT_LE(line.x + line.height * static_cast<float>(line.text.size()), pageWidth);
      if (k > 0) {
        EXPECT_LT(line.y, lines[k - 1]->y);
      }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"N250", "N330", "N400", "N500", "N700"}));
  }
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
