// The axes state and the drawing of each kind of axes.
#include "plot/axes.h"

#include <cmath>
#include <functional>

#include "format/sjis.h"
#include "format/text.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_device.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "plot/sheet.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kTitleBytes = 23;
constexpr float kMajorTick = 1.5f;
constexpr float kMinorTick = 0.75f;
// The characteristic frame's top edge stays below this.
constexpr float kFrameTopCap = 93.0f;
constexpr float kTitleOffset = 2.5f;          // character sizes outside the frame
constexpr float kResidualYTitleOffset = 4.0f;  // room for numbers such as -0.05
constexpr int kFrameBoxAndGrid = 2;
constexpr int kNumbersOutside = 2;
constexpr float kResidualLimit = 0.05f;
constexpr float kResidualFineStep = 0.01f;
constexpr int kMaxGridLines = 1000;

// Frames of new axes on a sheet of their own and on the combined sheet (the
// characteristic frame's top comes from the height rule).
constexpr PlotFrame kCharacteristicFrame{35, 115, 12, 95};
constexpr PlotFrame kGradientFrame{31, 117, 15, 85};
constexpr PlotFrame kResidualFrame{35, 125, 25, 69};
constexpr PlotFrame kCombinedCharacteristicFrame{11, 68, 10, 0};
constexpr PlotFrame kCombinedGradientFrame{83, 140, 51.4f, 97};
constexpr PlotFrame kCombinedResidualFrame{83, 140, 10, 38.5f};

std::string Title(std::string_view text) { return PadText(text, kTitleBytes); }

// One data unit gets the same length on both axes, so that a gradient shows
// as the slope; the top edge is capped and the frame narrowed instead.
void ApplyHeightRule(PlotFrame& frame, const AxisRange& range) {
  const float r = std::fabs((range.yTop - range.yBottom) / (range.xRight - range.xLeft));
  frame.yTop = frame.yBottom + (frame.xRight - frame.xLeft) * r;
  if (frame.yTop > kFrameTopCap) {
    frame.yTop = kFrameTopCap;
    frame.xRight = frame.xLeft + (kFrameTopCap - frame.yBottom) / r;
  }
}

void SetFrameArea(const PlotFrame& f) { SetPlotArea(f.xLeft, f.xRight, f.yBottom, f.yTop); }

// Horizontal lines of the window's width at y = from, from + step, ...
void HorizontalLines(float from, float to, float step, float xLeft, float xRight) {
  if (step == 0.0f) return;
  const float ratio = (to - from + step) / step;
  const int n = ratio >= kMaxGridLines ? kMaxGridLines : (ratio > 0 ? static_cast<int>(ratio) : 0);
  for (int k = 0; k < n; ++k) {
    const float y = from + static_cast<float>(k) * step;
    PlotMove(xLeft, y);
    PlotDraw(xRight, y);
  }
}

void VerticalLines(float from, float to, float step, float yBottom, float yTop) {
  if (step == 0.0f) return;
  const float ratio = (to - from + step) / step;
  const int n = ratio >= kMaxGridLines ? kMaxGridLines : (ratio > 0 ? static_cast<int>(ratio) : 0);
  for (int k = 0; k < n; ++k) {
    const float x = from + static_cast<float>(k) * step;
    PlotMove(x, yBottom);
    PlotDraw(x, yTop);
  }
}

// Grid lines as the device draws them (dotted blue on the screen, none on
// paper).
void Grid(const std::function<void()>& lines) { CurrentPlotDevice().Grid(lines); }

// The dotted grid at the numbered ticks.
void DrawScreenGrid(float xLeft, float xRight, float xNumberStep, float yBottom, float yTop,
                    float yNumberStep) {
  const float sx = xLeft > xRight ? -xNumberStep : xNumberStep;
  const float sy = yBottom > yTop ? -yNumberStep : yNumberStep;
  Grid([&] {
    HorizontalLines(yBottom, yTop, sy, xLeft, xRight);
    VerticalLines(xLeft, xRight, sx, yBottom, yTop);
  });
}

bool Cancelled(int answer) { return answer == kKeyEsc || answer == kAnswerNo; }

// The axes tick every 0.2 and are numbered every 1.0: across a span below
// one tick step no tick stands apart from the ends, and beyond 10 the ticks
// run into a smear and the numbers into each other.
constexpr float kFewestUnits = 0.2f;
constexpr float kMostUnits = 10.0f;

bool Readable(const AxisRange& r) {
  const auto fits = [](float from, float to) {
    const float span = std::fabs(to - from);
    return span >= kFewestUnits && span <= kMostUnits;
  };
  return fits(r.xLeft, r.xRight) && fits(r.yBottom, r.yTop);
}

// Keeping axes that are not on the sheet would draw a curve into a diagram
// that is not there: that answer cancels instead.
int KeptOnlyIfDrawn(const AxesState& axes, int answer, int kind) {
  return (answer == kAnswerNo && axes.Drawn(kind) == 0) ? kKeyEsc : answer;
}

// The dialogue of an interactive characteristic or gradient plot: the range,
// then an empty sheet with the default frame.
int AskForNewAxes(AxesState& axes, int kind, const PlotFrame& defaultFrame) {
  const int asked = axes.Drawn(kind) == 1 ? kAnswerYes : kAnswerNone;
  DrawMenuPanel(10, 16, PanelStyle::kClear);
  const int answer = KeptOnlyIfDrawn(axes, EditAxisRanges(axes.Range(kind), asked, Readable), kind);
  if (Cancelled(answer)) return answer;
  ClearPlot();
  axes.Frame(kind) = defaultFrame;
  return answer;
}

// The residual axes' question, when such axes are on the sheet; then an
// empty sheet with the default frame.
int AskForResidualAxes(AxesState& axes) {
  if (axes.Drawn(kResidualPlot) == 1) {
    DrawMenuPanel(10, 16, PanelStyle::kClear);
    DrawMenuPanel(16, 16, PanelStyle::kFramed);
    PutText(16, kPanelFirstColumn, TONARK_SJIS(" 新規作成"), kWhite, 0);
    const int yesNo = AskYesNo(16, 72, kAnswerYes);
    if (yesNo == kKeyEsc) return kKeyEsc;
    if (yesNo == 'N' || yesNo == 'n') return kAnswerNo;
  }
  axes.Frame(kResidualPlot) = kResidualFrame;
  ClearPlot();
  return kKeyRet;
}

// The combined sheet's two range dialogues, named on the message row.
int AskForCombinedAxes(AxesState& axes) {
  const std::string blanks(20, ' ');
  int answer = axes.Drawn(kCombinedPlot) == 1 ? kAnswerYes : kAnswerNone;
  PutText(kMessageRow, 61, TONARK_SJIS("特性曲線の座標軸入力"), kWhite, 0);
  answer = KeptOnlyIfDrawn(axes, EditAxisRanges(axes.Range(kCharacteristicPlot), answer, Readable),
                           kCombinedPlot);
  PutText(kMessageRow, 61, blanks, kWhite, 0);
  if (Cancelled(answer)) return answer;
  // Entered with the RET of the first dialogue: it opens with the question.
  PutText(kMessageRow, 61, TONARK_SJIS("階調曲線の座標軸入力"), kWhite, 0);
  answer = KeptOnlyIfDrawn(axes, EditAxisRanges(axes.Range(kGradientPlot), answer, Readable),
                           kCombinedPlot);
  PutText(kMessageRow, 61, blanks, kWhite, 0);
  if (Cancelled(answer)) return answer;
  ClearPlot();
  return answer;
}

}  // namespace

AxesState& Axes() { return CurrentSheet().axes; }
void ResetAxesState() { CurrentSheet().axes = AxesState{}; }

void SetAxesDrawn(int characteristic, int gradient, int residual, int combined) {
  Axes().axesDrawn = {characteristic, gradient, residual, combined};
}

int FirstAxesKind(const AxesState& axes) {
  for (int kind = kCharacteristicPlot; kind <= kCombinedPlot; ++kind) {
    if (axes.Drawn(kind) == 1) return kind;
  }
  return 0;
}

void MarkAxesOnly(AxesState& axes, int kind) {
  axes.axesDrawn = {kind == kCharacteristicPlot, kind == kGradientPlot, kind == kResidualPlot,
                    kind == kCombinedPlot};
}

void RestoreAxes(const AxesState& axes, int kind) {
  const PlotFrame& f = axes.frames[static_cast<std::size_t>(kind - 1)];
  const AxisRange& r = axes.ranges[static_cast<std::size_t>(kind - 1)];
  SetPlotArea(f.xLeft, f.xRight, f.yBottom, f.yTop);
  SetPlotWindow(r.xLeft, r.xRight, r.yBottom, r.yTop);
}

void DrawAxisPair(float xLeft, float xRight, float xStep, int xPerNumber, float yBottom,
                  float yTop, float yStep, int yPerNumber, float cs, int frameStyle) {
  SetPlotWindow(xLeft, xRight, yBottom, yTop);
  const float xNumberStep = std::fabs(static_cast<float>(xPerNumber) * xStep);
  const float yNumberStep = std::fabs(static_cast<float>(yPerNumber) * yStep);
  if (frameStyle == kFrameBoxAndGrid) {
    DrawScreenGrid(xLeft, xRight, xNumberStep, yBottom, yTop, yNumberStep);
  }
  DrawXAxis(xLeft, xRight, xStep, xPerNumber, yBottom, kMinorTick, kMajorTick, cs,
            kNumbersOutside);
  DrawYAxis(yBottom, yTop, yStep, yPerNumber, xLeft, kMinorTick, kMajorTick, cs,
            kNumbersOutside);
  if (frameStyle != 0) {
    // The top and right edges; the axes are the bottom and left ones.
    PlotMove(xLeft, yTop);
    PlotDraw(xRight, yTop);
    PlotDraw(xRight, yBottom);
  }
  PenUp();
}

void DrawCharacteristicAxes(PlotFrame& frame, const AxisRange& range, float cs) {
  ApplyHeightRule(frame, range);
  SelectPen(1);
  SelectLineType(1);
  SetFrameArea(frame);
  DrawAxisPair(range.xLeft, range.xRight, 0.2f, 5, range.yBottom, range.yTop, 0.2f, 5, cs,
               kFrameBoxAndGrid);
  DrawXTitle(-kTitleOffset * cs, Title("LOG RELATIVE EXPOSURE"));
  DrawYTitle(-kTitleOffset * cs, Title("PHOTOGRAPHIC DENSITY"));
}

void DrawGradientAxes(const PlotFrame& frame, const AxisRange& range, float cs) {
  SelectPen(1);
  SelectLineType(1);
  SetFrameArea(frame);
  DrawAxisPair(range.xLeft, range.xRight, 0.2f, 5, range.yBottom, range.yTop, 0.2f, 5, cs,
               kFrameBoxAndGrid);
  DrawXTitle(-kTitleOffset * cs, Title("PHOTOGRAPHIC DENSITY"));
  DrawYTitle(-kTitleOffset * cs, Title("GRADIENT"));
}

namespace {

// The residual X axis: a numbered tick every 1, 2, 5 or 10 data numbers.
float ResidualTickStep(int pointCount) {
  if (pointCount <= 10) return 1.0f;
  if (pointCount <= 16) return 2.0f;
  if (pointCount <= 30) return 5.0f;
  return 10.0f;
}

}  // namespace

void DrawResidualAxes(AxesState& axes, int pointCount, float cs) {
  const PlotFrame& frame = axes.Frame(kResidualPlot);
  AxisRange& range = axes.Range(kResidualPlot);
  range = AxisRange{0.0f, static_cast<float>(pointCount + 1), -kResidualLimit, kResidualLimit};
  axes.residualPointCount = pointCount;
  const float step = ResidualTickStep(pointCount);
  SetFrameArea(frame);
  SetPlotWindow(range.xLeft, range.xRight, range.yBottom, range.yTop);
  // The fine grid: a line every 0.01.
  Grid([&] {
    HorizontalLines(range.yBottom, range.yTop, kResidualFineStep, range.xLeft, range.xRight);
  });
  SelectPen(1);
  SelectLineType(1);
  DrawAxisPair(0.0f, range.xRight, step, 1, -kResidualLimit, kResidualLimit, kResidualFineStep, 5,
               cs, kFrameBoxAndGrid);
  PlotMove(range.xLeft, 0.0f);
  PlotDraw(range.xRight, 0.0f);
  DrawXTitle(-kTitleOffset * cs, Title("DATA NUMBER"));
  DrawYTitle(-kResidualYTitleOffset * cs, Title("RESIDUAL"));
}

void DrawCombinedAxes(AxesState& axes, int pointCount, float cs) {
  axes.Frame(kCharacteristicPlot) = kCombinedCharacteristicFrame;
  axes.Frame(kGradientPlot) = kCombinedGradientFrame;
  axes.Frame(kResidualPlot) = kCombinedResidualFrame;
  DrawCharacteristicAxes(axes.Frame(kCharacteristicPlot), axes.Range(kCharacteristicPlot), cs);
  DrawGradientAxes(axes.Frame(kGradientPlot), axes.Range(kGradientPlot), cs);
  DrawResidualAxes(axes, pointCount, cs);
}

void DrawAxesOfKind(AxesState& axes, int kind, int pointCount, float cs) {
  switch (kind) {
    case kCharacteristicPlot:
      DrawCharacteristicAxes(axes.Frame(kind), axes.Range(kind), cs);
      break;
    case kGradientPlot:
      DrawGradientAxes(axes.Frame(kind), axes.Range(kind), cs);
      break;
    case kResidualPlot:
      DrawResidualAxes(axes, pointCount, cs);
      break;
    default:
      DrawCombinedAxes(axes, pointCount, cs);
      break;
  }
}

void DrawAxesOnSheet(AxesState& axes, float cs) {
  for (int kind = kCharacteristicPlot; kind <= kCombinedPlot; ++kind) {
    if (axes.Drawn(kind) == 1) DrawAxesOfKind(axes, kind, axes.residualPointCount, cs);
  }
  SelectPen(0);
}

int AskForAxes(AxesState& axes, int kind) {
  switch (kind) {
    case kCharacteristicPlot: return AskForNewAxes(axes, kind, kCharacteristicFrame);
    case kGradientPlot: return AskForNewAxes(axes, kind, kGradientFrame);
    case kResidualPlot: return AskForResidualAxes(axes);
    default: return AskForCombinedAxes(axes);
  }
}

int ChooseAxes(AxesState& axes, int kind, int pointCount, float cs) {
  const int answer = AskForAxes(axes, kind);
  if (answer == kKeyRet) {
    DrawAxesOfKind(axes, kind, pointCount, cs);
    MarkAxesOnly(axes, kind);
  } else if (answer == kAnswerNo && kind != kCombinedPlot) {
    RestoreAxes(axes, kind);
  }
  return answer;
}

}  // namespace tonark
