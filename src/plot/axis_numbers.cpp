// Ticks, numbers and titles of one axis.
#include <algorithm>
#include <cmath>
#include <string>

#include "format/edit_descriptor.h"
#include "format/number_text.h"
#include "format/text.h"
#include "plot/axes.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"

namespace tonark {
namespace {

// Below this magnitude a value is no number of its own: a tick that should
// be 0 but carries a rounding residue is labelled "0".
constexpr double kZeroResidue = 1E-6;
// X numbers stand 0.3 character sizes below the axis, Y numbers 0.2 left of
// it.
constexpr float kXNumberGap = 0.3f;
constexpr float kYNumberGap = 0.2f;
// An axis gets at most this many ticks: a range typed thousands of times
// wider than its step would otherwise keep the program drawing ticks on top
// of one another for minutes.
constexpr int kMaxTicks = 10000;

std::string FixedDescriptor(int width, int decimals) {
  return "(F" + std::to_string(width) + "." + std::to_string(decimals) + ")";
}

struct TickStep {
  float step = 0;  // signed by the direction of the axis
  int count = 0;
};
TickStep TicksOf(float from, float to, float step) {
  TickStep t;
  t.step = from < to ? step : (from > to ? -step : 0.0f);
  t.count = TickCount(from, to, step);
  return t;
}

// One axis: the axis line, then the ticks from `from` on; every perNumber-th
// tick, the first included, is long and numbered. along(v) is the point of
// the value on the axis; tickBy(len) the stroke of a tick; numberAt(len) the
// move from the tick's end to the number.
template <typename Point, typename Tick, typename NumberMove>
void DrawAxis(float from, float to, float step, int perNumber, float minorLength, float majorLength,
              Point along, Tick tickBy, NumberMove numberMove) {
  if (perNumber < 1) perNumber = 1;
  if (!(minorLength == 0.0f && majorLength == 0.0f)) {
    along(from, false);
    along(to, true);
  }
  const TickStep ticks = TicksOf(from, to, step);
  for (int i = 1; i <= ticks.count; ++i) {
    const float v = from + static_cast<float>(i - 1) * ticks.step;
    along(v, false);
    ClipToPaper();
    UseNormalisedCoordinates();
    if ((i - 1) % perNumber == 0) {
      tickBy(majorLength);
      numberMove(majorLength);
      DrawAxisNumber(v, static_cast<float>(perNumber) * ticks.step);
    } else {
      tickBy(minorLength);
    }
    UseUserCoordinates();
  }
  PenUp();
  ClipToPlotArea();
}

}  // namespace

int TickCount(float from, float to, float step) {
  const float s = from < to ? step : (from > to ? -step : 0.0f);
  if (s == 0.0f) return 1;
  const float ratio = (to + 0.1f * s - from) / s;
  if (!(ratio >= 0.0f)) return 1;
  if (ratio >= static_cast<float>(kMaxTicks)) return kMaxTicks;
  return static_cast<int>(ratio) + 1;
}

DecimalsMeasure MeasureDecimals(float value) {
  DecimalsMeasure m;
  const double v = value;
  if (std::fabs(v) > 0.0 && std::fabs(v) < kZeroResidue) {
    m.unusable = 1;
    return m;
  }
  std::string text = FormatNumberText(v, "(F16.6)", 16);
  const std::size_t point = text.find('.');
  // Asterisks on overflow, or no number at all (an infinity).
  if (text.back() == '*' || point == std::string::npos) {
    m.unusable = 1;
    return m;
  }
  const std::size_t first = text.find_first_not_of(' ');
  m.integerDigits = static_cast<int>(point - first);
  const std::size_t last = text.find_last_not_of('0');
  m.decimals = last > point ? static_cast<int>(last - point) : 0;
  return m;
}

std::string AxisNumberText(float value, float numberStep) {
  if (std::fabs(static_cast<double>(value)) < kZeroResidue) return "0";
  const DecimalsMeasure mv = MeasureDecimals(value);
  const DecimalsMeasure ms = MeasureDecimals(numberStep);
  if (mv.unusable != 0 || ms.unusable != 0) return "";
  int decimals = std::max(mv.decimals, ms.decimals);
  // The field width follows the digits of the number step, not the value.
  const int width = ms.integerDigits + decimals + 3;
  if (width >= 10) decimals = 0;
  std::string text = FormatNumberText(value, FixedDescriptor(width, decimals), 15);
  text.resize(static_cast<std::size_t>(TrimmedLength(text)));
  if (!text.empty() && text.back() == '.') text.pop_back();
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

void DrawAxisNumber(float value, float numberStep) {
  const std::string text = AxisNumberText(value, numberStep);
  ClipToPaper();
  if (text.empty()) return;
  PlotText(text);
  ClipToPlotArea();
}

void DrawXAxis(float from, float to, float step, int perNumber, float axisY, float minorLength,
               float majorLength, float cs, int numberPlace) {
  (void)numberPlace;  // numbers always stand outside the frame
  SetCharHeight(cs);
  SetCharAngle(0);
  SetCharOrigin(6);
  SelectLineType(1);
  DrawAxis(
      from, to, step, perNumber, minorLength, majorLength,
      [&](float v, bool draw) { draw ? PlotDraw(v, axisY) : PlotMove(v, axisY); },
      [](float length) { PlotDrawBy(0, length); },
      [&](float length) { PlotMoveBy(0, -kXNumberGap * cs - length); });
}

void DrawYAxis(float from, float to, float step, int perNumber, float axisX, float minorLength,
               float majorLength, float cs, int numberPlace) {
  (void)numberPlace;
  SetCharHeight(cs);
  SetCharAngle(0);
  SetCharOrigin(8);
  SelectLineType(1);
  DrawAxis(
      from, to, step, perNumber, minorLength, majorLength,
      [&](float v, bool draw) { draw ? PlotDraw(axisX, v) : PlotMove(axisX, v); },
      [](float length) { PlotDrawBy(length, 0); },
      [&](float length) { PlotMoveBy(-kYNumberGap * cs - length, 0); });
}

void DrawXTitle(float offset, std::string_view title) {
  const int n = TrimmedLength(title);
  if (n == 0) return;
  UseNormalisedCoordinates();
  SetCharAngle(0);
  SetCharOrigin(6);
  ClipToPaper();
  const PlotRect& area = Plot().frame;
  PlotMove((area.x1 + area.x2) / 2, area.y1 + offset);
  PlotText(title.substr(0, static_cast<std::size_t>(n)));
  ClipToPlotArea();
  UseUserCoordinates();
}

void DrawYTitle(float offset, std::string_view title) {
  const int n = TrimmedLength(title);
  if (n == 0) return;
  UseNormalisedCoordinates();
  SetCharAngle(90);
  SetCharOrigin(4);
  ClipToPaper();
  const PlotRect& area = Plot().frame;
  PlotMove(area.x1 + offset, (area.y1 + area.y2) / 2);
  PlotText(title.substr(0, static_cast<std::size_t>(n)));
  ClipToPlotArea();
  UseUserCoordinates();
}

}  // namespace tonark
