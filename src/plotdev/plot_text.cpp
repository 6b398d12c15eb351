#include "plotdev/plot_text.h"

#include <cmath>
#include <utility>

#include "format/text.h"
#include "platform/graphics.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_device.h"
#include "plotdev/stroke_font.h"

namespace tonark {
namespace {

constexpr double kRadiansPerDegree = 0.0174533;

// The arrow: wings 2/1.8 long at 15 degrees either side of the shaft, a tail
// 2.777778 long and a gap of 0.833333 before the text.
constexpr double kWingLength = 2.0 / 1.8;
constexpr double kWingAngle = 15.0;
constexpr float kTailLength = 2.777778f;
constexpr float kTextGap = 0.833333f;

// Offsets of the reference point inside the text's box, in cells along the
// text and in character heights across it.
struct Alignment {
  double along = 0;
  double across = 0;
};
Alignment AlignmentOf(int origin, int length) {
  if (origin < 1 || origin > 9) origin = 1;
  Alignment a;
  const int column = (origin - 1) / 3;  // 0 left, 1 centre, 2 right
  const int row = (origin - 1) % 3;     // 0 bottom, 1 middle, 2 top
  a.along = column * length / 2.0;
  a.across = row * (kCellHeight / 2.0);
  return a;
}

// The normalised position of the pen whatever mode is in force.
void PenInNormalisedUnits(const PlotState& s, double& x, double& y) {
  x = s.penX;
  y = s.penY;
  if (s.coordinateMode != kUserWindow) return;
  const PlotRect& w = s.window;
  x = (x - w.x1) / (static_cast<double>(w.x2) - w.x1) * s.aspect * 100.0;
  y = (y - w.y1) / (static_cast<double>(w.y2) - w.y1) * 100.0;
}

void SetPenFromNormalisedUnits(PlotState& s, double x, double y) {
  if (s.coordinateMode == kUserWindow) {
    const PlotRect& w = s.window;
    x = w.x1 + x / (s.aspect * 100.0) * (static_cast<double>(w.x2) - w.x1);
    y = w.y1 + (static_cast<double>(w.y2) - w.y1) * y / 100.0;
  }
  s.penX = static_cast<float>(x);
  s.penY = static_cast<float>(y);
}

// Text direction: exact for 0 and 90 degrees, so that axis titles and
// numbers keep their strokes on whole dots.
struct Direction {
  double cosine = 1;
  double sine = 0;
};
Direction DirectionOf(float degrees) {
  if (degrees == 0.0f) return {1, 0};
  if (degrees == 90.0f) return {0, 1};
  const double a = degrees * kRadiansPerDegree;
  return {std::cos(a), std::sin(a)};
}

PlotTextObserver& Observer() {
  static PlotTextObserver observer;
  return observer;
}

TextLayout LayOut(std::string_view text, double ox, double oy) {
  const PlotState& s = Plot();
  TextLayout layout;
  const double h = s.charHeight;
  const Direction d = DirectionOf(s.charAngle);
  const int n = TrimmedLength(text);
  const Alignment align = AlignmentOf(s.charOrigin, n);
  bool trailByte = false;
  for (int i = 0; i < n; ++i) {
    // Both bytes of a double-byte character draw as blanks, whatever the
    // trail byte would be on its own.
    unsigned char code = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    const bool blank = trailByte || IsLeadByte(code);
    trailByte = !trailByte && IsLeadByte(code);
    if (blank) code = ' ';
    for (std::int16_t word : GlyphOf(code)) {
      if (word == kGlyphEnd) break;
      const StrokePoint p = DecodeStrokeWord(word);
      const double u = (i + p.gx / 9.0 - align.along) * h;
      const double v = (p.gy / 9.0 - align.across) * h;
      layout.strokes.push_back({static_cast<float>(ox + u * d.cosine - v * d.sine),
                                static_cast<float>(oy + u * d.sine + v * d.cosine), p.draw});
    }
  }
  layout.nextX = static_cast<float>(ox + kLineFeed * h * d.sine);
  layout.nextY = static_cast<float>(oy - kLineFeed * h * d.cosine);
  return layout;
}

}  // namespace

void SetPlotTextObserver(PlotTextObserver observer) { Observer() = std::move(observer); }

void SetCharHeight(float h) {
  EnsurePlotInitialised();
  Plot().charHeight = h;
}

void SetCharAngle(float degrees) {
  EnsurePlotInitialised();
  Plot().charAngle = degrees;
}

void SetCharOrigin(int code) {
  EnsurePlotInitialised();
  Plot().charOrigin = code;
}

TextLayout LayOutText(std::string_view text, float x, float y) {
  EnsurePlotInitialised();
  if (Plot().charHeight == 0.0f) return {};
  return LayOut(text, x, y);
}

void PlotText(std::string_view text) {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  if (s.charHeight == 0.0f) return;
  double ox = 0, oy = 0;
  PenInNormalisedUnits(s, ox, oy);
  const TextLayout layout = LayOut(text, ox, oy);
  if (Observer()) {
    Observer()(DrawnText{std::string(text.substr(0, static_cast<std::size_t>(TrimmedLength(text)))),
                         static_cast<float>(ox), static_cast<float>(oy), s.charHeight, s.charAngle,
                         s.charOrigin});
  }

  PlotDevice& device = CurrentPlotDevice();
  // Text is always solid.
  device.SolidText();
  const DeviceRect& area = DeviceArea();
  const double scale = DeviceScale();
  for (const TextStroke& p : layout.strokes) {
    device.Go(DevicePoint{area.x1 + NearestInt(scale * p.x), area.y1 + NearestInt(scale * p.y)},
              p.draw);
  }

  // Line feed: the pen goes, up, to the next line's reference point.
  SetPenFromNormalisedUnits(s, layout.nextX, layout.nextY);
  s.penDown = 0;
  PlotMove(s.penX, s.penY);
  SelectLineType(s.lineType);
}

void PlotLabel(float height, float angle, int origin, int pen, std::string_view text, float x,
               float y) {
  SetCharHeight(height);
  SetCharAngle(angle);
  SetCharOrigin(origin);
  SelectPen(pen);
  PlotMove(x, y);
  SelectLineType(1);
  if (TrimmedLength(text) > 0) PlotText(text);
}

void PlotArrow(float x1, float y1, float x2, float y2, std::string_view text, float height,
               int pen, int textPen) {
  const bool userMode = GetCoordinateMode() == kUserWindow;
  SetCharHeight(height);
  const double theta = std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1);
  const double wing = kWingAngle * kRadiansPerDegree;
  UseNormalisedCoordinates();
  SelectPen(pen);
  SelectLineType(1);

  PlotMove(x1, y1);
  PlotDrawBy(static_cast<float>(kWingLength * std::cos(theta + wing)),
             static_cast<float>(kWingLength * std::sin(theta + wing)));
  PlotMove(x1, y1);
  PlotDrawBy(static_cast<float>(kWingLength * std::cos(theta - wing)),
             static_cast<float>(kWingLength * std::sin(theta - wing)));
  PlotMove(x1, y1);
  PlotDraw(x2, y2);

  // The tail and the text lead away from the arrow: to the right when the
  // shaft runs rightwards from the head (or straight up), else to the left.
  SetCharAngle(0);
  const double quarter = std::acos(0.0);
  if (theta > -quarter && theta <= quarter) {
    PlotDraw(x2 + kTailLength, y2);
    PlotMoveBy(kTextGap, 0);
    SetCharOrigin(2);
  } else {
    PlotDraw(x2 - kTailLength, y2);
    PlotMoveBy(-kTextGap, 0);
    SetCharOrigin(8);
  }
  SelectPen(textPen);
  if (TrimmedLength(text) == 0) {
    const PenPosition p = GetPenPosition();
    PlotMove(p.x, p.y);
  } else {
    PlotText(text);
  }
  if (userMode) UseUserCoordinates();
}

}  // namespace tonark
