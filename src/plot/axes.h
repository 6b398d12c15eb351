// The axes of the three diagrams (characteristic, gradient and residual
// curve) and of the combined sheet that holds all three: their data ranges,
// their frames on the paper, which axes are on the current sheet, the range
// dialogue, and the drawing of frames, ticks, numbers, grids and titles.
// Everything is drawn through the plot layer, so the same routines draw on
// the screen and on a pen plotter.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tonark {

enum PlotKind : int {
  kCharacteristicPlot = 1,
  kGradientPlot = 2,
  kResidualPlot = 3,
  kCombinedPlot = 4,
};

// Data range of a diagram (data units); a reversed axis is allowed.
struct AxisRange {
  float xLeft = 0, xRight = 0, yBottom = 0, yTop = 0;
  friend bool operator==(const AxisRange&, const AxisRange&) = default;
};
// Rectangle of a diagram on the paper (normalised units).
struct PlotFrame {
  float xLeft = 0, xRight = 0, yBottom = 0, yTop = 0;
  friend bool operator==(const PlotFrame&, const PlotFrame&) = default;
};

// Answers between the axis routines and their callers: given 0 (no axes of
// the kind on the sheet) or 'Y' (axes on the sheet: ask first); returned RET
// (new axes drawn), 'N' (the axes on the sheet are kept) or ESC (cancelled).
inline constexpr int kAnswerNone = 0;
inline constexpr int kAnswerYes = 'Y';
inline constexpr int kAnswerNo = 'N';

struct AxesState {
  // Index 0..2 for the kinds 1..3.
  std::array<AxisRange, 3> ranges{{
      {0.0f, 3.5f, 0.0f, 4.0f},
      {0.0f, 3.5f, 0.0f, 3.5f},
      {0.0f, 22.0f, -0.05f, 0.05f},
  }};
  std::array<PlotFrame, 3> frames{{
      {35, 115, 12, 95},
      {31, 117, 15, 85},
      {35, 125, 25, 69},
  }};
  // Index 0..3 for the kinds 1..4: 1 while such axes are on the sheet.
  std::array<int, 4> axesDrawn{};
  // The point count that sized the residual axes last drawn, so that they
  // can be drawn again without the data set.
  int residualPointCount = 21;

  AxisRange& Range(int kind) { return ranges[static_cast<std::size_t>(kind - 1)]; }
  PlotFrame& Frame(int kind) { return frames[static_cast<std::size_t>(kind - 1)]; }
  int Drawn(int kind) const { return axesDrawn[static_cast<std::size_t>(kind - 1)]; }
};
// The axes of the plot menu's sheet (plot/sheet.h).
AxesState& Axes();
void ResetAxesState();

void SetAxesDrawn(int characteristic, int gradient, int residual, int combined);
// The first kind of axes on the sheet (characteristic, gradient, residual,
// combined); 0 for none.
int FirstAxesKind(const AxesState& axes);

// The drawing of each kind of axes, at once, with the given frame and range:
// cs is the character size. Each leaves the diagram's plot area and window
// set, pen 1 and line type 1, in user coordinates. The characteristic frame
// gets its height from the range (one data unit as long on both axes, the
// top capped).
void DrawCharacteristicAxes(PlotFrame& frame, const AxisRange& range, float cs);
void DrawGradientAxes(const PlotFrame& frame, const AxisRange& range, float cs);
// The range follows from the point count, which the axes state keeps.
void DrawResidualAxes(AxesState& axes, int pointCount, float cs);
// The three diagrams on one sheet, in the combined sheet's frames.
void DrawCombinedAxes(AxesState& axes, int pointCount, float cs);
// The axes of kind 1..4 (pointCount: for the residual axes).
void DrawAxesOfKind(AxesState& axes, int kind, int pointCount, float cs);
// Every kind of axes the state marks as on the sheet (the residual axes for
// its point count); then pen 0.
void DrawAxesOnSheet(AxesState& axes, float cs);
// The plot area and window of the axes of a kind already on the sheet.
void RestoreAxes(const AxesState& axes, int kind);
// Marks the axes of one kind (1..4) as the only ones on the sheet.
void MarkAxesOnly(AxesState& axes, int kind);

// The dialogue before new axes of kind 1..4: the range dialogue (or, with
// such axes on the sheet, the new-axes question first); the residual axes
// only ask that question; the combined sheet asks for the characteristic
// and then the gradient range. Returns RET (new axes wanted: the plot is
// cleared and the frames are the new axes' defaults), 'N' (the axes on the
// sheet are kept) or ESC (cancelled).
int AskForAxes(AxesState& axes, int kind);
// The axes step of the plot menu: the dialogue, then on RET the new axes
// drawn (pointCount for the residual axes) and marked as the only ones, on
// 'N' the kept axes' plot area and window set. Returns the dialogue's
// answer.
int ChooseAxes(AxesState& axes, int kind, int pointCount, float cs);

// The range dialogue in the side panel; answer as given to an axis routine.
// The range changes only when the dialogue ends with RET. Equal limits are
// refused with the dialogue's message, and so are limits that `usable`
// (when given) refuses.
using RangeCheck = bool (*)(const AxisRange& range);
int EditAxisRanges(AxisRange& range, int answer, RangeCheck usable = nullptr);
// Writes the value's first 8 bytes through (F8.d) at (row, column), d its
// decimals (at least 1); returns the descriptor it used.
std::string ShowAxisValue(int row, int column, float value);
// Edits one range field through its descriptor, shows the value again and
// gives back the descriptor it is now shown with; returns 1 RET, 2 ESC,
// 3 UP, 4 DOWN, 0 anything else.
int EditAxisValue(int row, float& value, std::string& descriptor);

// One diagram's axes in the current plot area: window, dotted grid (screen),
// X and Y axes with ticks and numbers, top and right edges of the box.
void DrawAxisPair(float xLeft, float xRight, float xStep, int xPerNumber, float yBottom,
                  float yTop, float yStep, int yPerNumber, float cs, int frameStyle);
void DrawXAxis(float from, float to, float step, int perNumber, float axisY, float minorLength,
               float majorLength, float cs, int numberPlace);
void DrawYAxis(float from, float to, float step, int perNumber, float axisX, float minorLength,
               float majorLength, float cs, int numberPlace);
// One axis number at the pen position with the current text settings.
void DrawAxisNumber(float value, float numberStep);
// The text DrawAxisNumber draws ("" when it draws nothing).
std::string AxisNumberText(float value, float numberStep);

struct DecimalsMeasure {
  int integerDigits = 0;
  int decimals = 0;
  int unusable = 0;
};
DecimalsMeasure MeasureDecimals(float value);

// Titles centred under the frame (X) and turned beside it (Y); offset < 0
// lies outside the frame.
void DrawXTitle(float offset, std::string_view title);
void DrawYTitle(float offset, std::string_view title);

// Tick positions of an axis from `from` to `to` with the given step (the
// step signed by the direction of the axis).
int TickCount(float from, float to, float step);

}  // namespace tonark
