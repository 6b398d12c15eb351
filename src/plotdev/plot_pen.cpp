#include "plotdev/plot_pen.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_device.h"
#include "plotdev/plot_state.h"

namespace tonark {
namespace {

// Pen colours on the dark screen and on white paper, pens 0..7.
constexpr int kDarkPenColours[] = {0, 15, 1, 2, 3, 4, 5, 6};
constexpr int kPaperPenColours[] = {15, 0, 9, 10, 11, 12, 13, 14};

// Screen line style of line types 1..6.
constexpr int kLineTypeStyles[] = {10, 3, 5, 7, 9, 0};

// Goes to (x, y) with the pen down (draw) or up (move); the pen position
// follows.
void GoTo(float x, float y, bool draw) {
  PlotState& s = Plot();
  s.penX = x;
  s.penY = y;
  CurrentPlotDevice().Go(ToDevice(x, y), draw);
  s.penDown = draw ? 1 : 0;
}

// The relative forms: the device is told which deltas were exactly zero (the
// screen keeps that coordinate of its current point).
void GoBy(float dx, float dy, bool draw) {
  PlotState& s = Plot();
  s.penX += dx;
  s.penY += dy;
  CurrentPlotDevice().GoBy(ToDevice(s.penX, s.penY), dx == 0.0f, dy == 0.0f, draw);
  s.penDown = draw ? 1 : 0;
}

}  // namespace

int PenColour(int pen, PlotScreenMode screenMode) {
  const bool paper = screenMode == PlotScreenMode::kWhitePaper;
  // Pens beyond 0..7 have no colour of their own: they draw as pen 1.
  if (pen < 0 || pen > 7) return paper ? kPaperPenColours[1] : kDarkPenColours[1];
  return paper ? kPaperPenColours[pen] : kDarkPenColours[pen];
}

int LineStyleOfType(int lineType) {
  if (lineType == 0) return -1;
  if (lineType >= 7) return kSolidLineStyle;
  return kLineTypeStyles[lineType - 1];
}

void PlotMove(float x, float y) {
  EnsurePlotInitialised();
  GoTo(x, y, false);
}

void PlotDraw(float x, float y) {
  EnsurePlotInitialised();
  GoTo(x, y, true);
}

void PlotMoveBy(float dx, float dy) {
  EnsurePlotInitialised();
  GoBy(dx, dy, false);
}

void PlotDrawBy(float dx, float dy) {
  EnsurePlotInitialised();
  GoBy(dx, dy, true);
}

void PlotPen(float x, float y, int code) {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  if (code == -2 || code == -1) {
    GoTo(x, y, code == -2);
    return;
  }
  // 1 lifts the pen after the stroke; 0, 2 and every other code lower it.
  bool lift = code == 1;
  GoTo(x, y, s.penDown == 1);
  CurrentPlotDevice().PenCommand(!lift);
  s.penDown = lift ? 0 : 1;
}

void PenUp() {
  EnsurePlotInitialised();
  CurrentPlotDevice().PenCommand(false);
  Plot().penDown = 0;
}

void PlotPolyline(std::span<const float> x, std::span<const float> y, int n, int pen,
                  int lineType) {
  EnsurePlotInitialised();
  SelectPen(pen);
  SelectLineType(lineType);
  PenUp();
  std::size_t count = n < 1 ? 0 : static_cast<std::size_t>(n);
  count = std::min({count, x.size(), y.size()});
  for (std::size_t i = 0; i < count; ++i) PlotPen(x[i], y[i], 0);
  PenUp();
}

void SelectPen(int n) {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  s.penNumber = n;
  s.screenColour = PenColour(n, s.screenMode);
  CurrentPlotDevice().SelectPen(n);
}

void SelectLineType(int n) {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  n = std::abs(n);
  s.lineType = n;
  int style = LineStyleOfType(n);
  if (style >= 0) s.screenLineStyle = style;
  CurrentPlotDevice().SelectLineType(n);
}

void PlotCircle(float r) {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  UseNormalisedCoordinates();
  DevicePoint centre = ToDevice(s.penX, s.penY);
  int radius = NearestInt(r * DeviceScale());
  CurrentPlotDevice().Circle(centre, radius);
  UseUserCoordinates();
  s.penDown = 0;
}

void PlotMarkers(std::span<const double> x, std::span<const double> y, int n, float size,
                 int pen, int kind) {
  EnsurePlotInitialised();
  (void)kind;  // open circles are the only kind
  if (size <= 0) return;
  SelectLineType(1);
  SelectPen(pen);
  std::size_t count = n < 1 ? 0 : static_cast<std::size_t>(n);
  count = std::min({count, x.size(), y.size()});
  for (std::size_t i = 0; i < count; ++i) {
    PlotMove(static_cast<float>(x[i]), static_cast<float>(y[i]));
    PlotCircle(size / 2);
  }
  PenUp();
}

}  // namespace tonark
