// The chart of a development series: contrast over development time, the
// measured points as the sheets mark them and the fitted law as a curve,
// with the target's time shown by dashed lines. Drawn through the plot
// layer, so the same calls draw on the screen, on a plotter and on the SVG
// page, in the sheets' stroke font.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/development_law.h"
#include "plotdev/plot_state.h"

namespace tonark {

// A target contrast with its time, and its label ("N+1", "0.70").
struct DevelopmentChartTarget {
  DevelopmentPoint point;
  std::string label;
};

struct DevelopmentChart {
  std::vector<DevelopmentPoint> points;  // seconds and contrast
  DevelopmentLaw law;                    // fitted
  std::vector<DevelopmentChartTarget> targets;
  std::string contrastTitle;  // the Y axis, e.g. "GAMMA"
  std::vector<std::string> caption;  // lines above the frame (ASCII): a title, the law, the targets
};

// The axes' upper limits: the time (minutes) and the contrast, each a round
// number above what the chart shows.
struct DevelopmentChartRange {
  float minutes = 0.0f;
  float minuteStep = 0.0f;  // between numbered ticks
  float contrast = 0.0f;
  float contrastStep = 0.0f;
};
DevelopmentChartRange ChartRangeOf(const DevelopmentChart& chart);

// The frame of the axes on the page, in normalised units (100 high); the
// caption stands above it.
inline constexpr PlotRect kDevelopmentChartFrame{28.0f, 124.0f, 14.0f, 78.0f};

// A round step (1, 2 or 5 times a power of ten) that cuts 0..top into at
// most `intervals` parts, and top raised to a whole number of such steps.
struct RoundAxis {
  float top = 0.0f;
  float step = 0.0f;
};
RoundAxis RoundAxisTo(double top, int intervals);

// Draws the chart on the device chosen, in normalised units of the page:
// axes in pen 1 (time in minutes from 0), the points as open circles of
// `markerSize`, the law in pen 2 clipped to the frame, each target in pen 3,
// dashed, with its label along its time's line. characterSize as the
// settings' (2.5 by default); the caption takes a smaller size where its
// lines would not fit between the frame and the page's edges.
void DrawDevelopmentChart(const DevelopmentChart& chart, float characterSize, float markerSize);

}  // namespace tonark
