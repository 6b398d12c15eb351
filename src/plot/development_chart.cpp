#include "plot/development_chart.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "format/text.h"
#include "plot/axes.h"
#include "plotdev/plot.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"

namespace tonark {
namespace {

constexpr PlotRect kFrame = kDevelopmentChartFrame;
constexpr float kCaptionTop = 94.0f;
// Where a longer caption may reach: up to the page's top edge, down to just
// above the frame's numbers, and to the page's right edge.
constexpr float kPageTop = 99.0f;
constexpr float kCaptionFloor = kFrame.y2 + 1.5f;
constexpr float kPageMargin = 1.0f;
// A target's label stands along its time's dashed line, just above the
// time axis, in this part of the character size.
constexpr float kLabelScale = 0.8f;
constexpr float kTitleOffset = 2.5f;   // character sizes outside the frame
constexpr float kYTitleOffset = 3.5f;  // beside numbers such as 1.5
// The points stand alone here, without a curve through each: they are
// marked twice the size of the sheets' markers.
constexpr float kMarkerScale = 2.0f;
constexpr int kTicksPerNumber = 5;
constexpr int kLawSamples = 200;
constexpr int kAxisPen = 1;
constexpr int kPointPen = 1;
constexpr int kLawPen = 2;
constexpr int kTargetPen = 3;
constexpr int kSolid = 1;
constexpr int kDashed = 2;
constexpr float kMargin = 1.1f;  // the axes reach 10 % beyond what is drawn

// The caption's character size and the top of its first line.
struct CaptionPlace {
  float characterSize = 0.0f;
  float top = kCaptionTop;
};
CaptionPlace PlaceCaption(const std::vector<std::string>& lines, float characterSize) {
  CaptionPlace place{characterSize, kCaptionTop};
  if (lines.empty()) return place;
  std::size_t longest = 1;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  // Lines are kLineFeed character sizes apart; the last one's box is
  // kCellHeight high. Each character is one character size wide.
  const float heights = (lines.size() - 1) * kLineFeed + kCellHeight;
  const float pageWidth = static_cast<float>((DeviceArea().x2 - DeviceArea().x1) / DeviceScale());
  const float width = std::max(1.0f, pageWidth - kPageMargin - kFrame.x1);
  place.characterSize = std::min({characterSize, (kPageTop - kCaptionFloor) / heights,
                                  width / static_cast<float>(longest)});
  if (place.top - heights * place.characterSize < kCaptionFloor) {
    place.top = std::min(kPageTop, kCaptionFloor + heights * place.characterSize);
  }
  return place;
}

}  // namespace

RoundAxis RoundAxisTo(double top, int intervals) {
  if (!(top > 0.0) || !std::isfinite(top)) top = 1.0;
  const double raw = top / intervals;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10.0 * power;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= raw * (1.0 - 1e-9)) {
      step = factor * power;
      break;
    }
  }
  return {static_cast<float>(std::ceil(top / step - 1e-9) * step), static_cast<float>(step)};
}

DevelopmentChartRange ChartRangeOf(const DevelopmentChart& chart) {
  double longest = 0.0;
  double highest = 0.0;
  for (const DevelopmentPoint& p : chart.points) {
    longest = std::max(longest, p.seconds);
    highest = std::max(highest, p.contrast);
  }
  for (const DevelopmentChartTarget& target : chart.targets) {
    longest = std::max(longest, target.point.seconds);
    highest = std::max(highest, target.point.contrast);
  }
  const RoundAxis time = RoundAxisTo(longest * kMargin / 60.0, 8);
  highest = std::max(highest, LawContrast(chart.law, time.top * 60.0));
  const RoundAxis contrast = RoundAxisTo(highest * kMargin, 6);
  return {time.top, time.step, contrast.top, contrast.step};
}

void DrawDevelopmentChart(const DevelopmentChart& chart, float characterSize, float markerSize) {
  const DevelopmentChartRange range = ChartRangeOf(chart);
  const float cs = characterSize;

  // Axes: time in minutes from 0, the contrast from 0.
  SelectPen(kAxisPen);
  SelectLineType(kSolid);
  SetPlotArea(kFrame.x1, kFrame.x2, kFrame.y1, kFrame.y2);
  DrawAxisPair(0.0f, range.minutes, range.minuteStep / kTicksPerNumber, kTicksPerNumber, 0.0f,
               range.contrast, range.contrastStep / kTicksPerNumber, kTicksPerNumber, cs, 2);
  SetCharHeight(cs);
  DrawXTitle(-kTitleOffset * cs, "DEVELOPMENT TIME [MIN]");
  DrawYTitle(-kYTitleOffset * cs, chart.contrastTitle);

  // The caption above the frame, left-aligned with it; smaller (and higher
  // up) when its lines would not fit between the frame and the page's edges.
  UseNormalisedCoordinates();
  ClipToPaper();
  SelectPen(kAxisPen);
  const CaptionPlace caption = PlaceCaption(chart.caption, cs);
  SetCharHeight(caption.characterSize);
  SetCharAngle(0);
  SetCharOrigin(3);
  PlotMove(kFrame.x1, caption.top);
  for (const std::string& line : chart.caption) PlotText(line);
  SetCharHeight(cs);

  // The law, clipped to the frame (the line in log time falls below 0 for
  // short times).
  SetPlotArea(kFrame.x1, kFrame.x2, kFrame.y1, kFrame.y2);
  SetPlotWindow(0.0f, range.minutes, 0.0f, range.contrast);
  UseUserCoordinates();
  ClipToPlotArea();
  std::array<float, kLawSamples + 1> x{};
  std::array<float, kLawSamples + 1> y{};
  int n = 0;
  for (int k = 0; k <= kLawSamples; ++k) {
    const double minutes = range.minutes * k / kLawSamples;
    if (minutes <= 0.0 && chart.law.kind == DevelopmentLawKind::kLogTimeLine) continue;
    const double contrast = minutes <= 0.0 ? 0.0 : LawContrast(chart.law, minutes * 60.0);
    if (!std::isfinite(contrast)) continue;
    // Far outside the frame the clipping would work on huge numbers.
    x[static_cast<std::size_t>(n)] = static_cast<float>(minutes);
    y[static_cast<std::size_t>(n)] =
        static_cast<float>(std::clamp(contrast, -2.0 * range.contrast, 3.0 * range.contrast));
    ++n;
  }
  PlotPolyline(x, y, n, kLawPen, kSolid);

  // The measured points.
  std::vector<double> px;
  std::vector<double> py;
  for (const DevelopmentPoint& p : chart.points) {
    px.push_back(p.seconds / 60.0);
    py.push_back(p.contrast);
  }
  PlotMarkers(px, py, static_cast<int>(px.size()), kMarkerScale * markerSize, kPointPen, 1);

  // The target: up from the time axis to the law, then across to the
  // contrast axis.
  for (const DevelopmentChartTarget& target : chart.targets) {
    const float tx = static_cast<float>(target.point.seconds / 60.0);
    const float ty = static_cast<float>(target.point.contrast);
    const std::array<float, 3> lx{tx, tx, 0.0f};
    const std::array<float, 3> ly{0.0f, ty, ty};
    PlotPolyline(lx, ly, 3, kTargetPen, kDashed);
  }
  // Each target's name, reading upwards along the left of its time's line.
  SelectPen(kTargetPen);
  SelectLineType(kSolid);
  SetCharHeight(kLabelScale * cs);
  SetCharAngle(90);
  SetCharOrigin(1);
  const float lift = range.contrast * 0.02f;
  for (const DevelopmentChartTarget& target : chart.targets) {
    const float tx = static_cast<float>(target.point.seconds / 60.0);
    if (!(tx > 0.0f && tx < range.minutes)) continue;
    PlotMove(tx, lift);
    PlotText(target.label);
  }
  SetCharAngle(0);
  SetCharHeight(cs);
  SelectPen(kAxisPen);
  SelectLineType(kSolid);
  PenUp();
  ClipToPaper();
}

}  // namespace tonark
