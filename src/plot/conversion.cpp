// The exposure conversion: its diagram on the work page, the crosshair on
// the model curve, and the point walked with the cursor keys.
#include "plot/conversion.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "format/sjis.h"
#include "model/characteristic_model.h"
#include "model/derived_quantities.h"
#include "platform/graphics.h"
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"
#include "ui/field_editor.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

// The diagram's frame in plot units, copied into the shared state on every ConvertExposure call;
// DrawConversionCross reads it as xLeft, xRight, yBottom, yTop.
constexpr PlotFrame kConversionFrame{35, 115, 12, 95};
// Log E 0 to 3.5 and density 0 to 4. This range is used only when the stored range's x limits sum
// to 0, as the all-zero range before the first call does.
constexpr AxisRange kDefaultConversionRange{0.0f, 3.5f, 0.0f, 4.0f};
constexpr int kCurveSamples = 120;
// Log-exposure steps per cursor key, picked by BrowseConversion from the shift code: 0.002 plain,
// 0.02 for code 1, 0.0002 for code 2.
constexpr double kStep = 0.002;
constexpr double kShiftStep = 0.02;
constexpr double kCtrlStep = 0.0002;
constexpr int kMessageBeep_ms = 1500;
constexpr int kDottedStyle = 0;
// A tolerance for the search on the logarithm: far below what is shown.
constexpr double kLogSearchWidth = 1e-12;
// Caps the number of halvings. Each round halves the bracket, so a bracket 10 decades wide drops
// below 1e-12 after 44 rounds, far inside the cap.
constexpr int kLogSearchLimit = 200;

// The single conversion state, shared by every function here and handed out by Conversion(). It
// outlives each ConvertExposure call, which is how the last range is offered again.
ConversionState state;

// The log exposures the point may take, in single precision as the range.
struct LogLimits {
  float low = 0;
  float high = 0;
};
// Widens each end by kConversionMargin. A range of 0..3.5, or the reversed 3.5..0, gives a walk of
// -1.2..4.7.
LogLimits WalkLimits(const AxisRange& r) {
  // A reversed axis still has its smaller limit at the bottom of the walk.
  return {std::min(r.xLeft, r.xRight) - kConversionMargin,
          std::max(r.xLeft, r.xRight) + kConversionMargin};
}

double PowerOfTen(double x) { return std::pow(10.0, x); }

void ShowRedMessage(const std::string& text) {
  PutText(kMessageRow, 1, text, kRed, 0);
  Beep(kMessageBeep_ms);
  ClearArea(kMessageArea);
}

// The model curve over the whole x range, 120 samples, pen up at the first.
void DrawModelCurve(const ModelParameters& parameters, const AxisRange& r) {
  // Computed in double from the float limits. Dividing by 119 puts sample 0 on xLeft and sample
  // 119 on xRight; 0..3.5 gives a step of about 0.0294.
  const double step = (static_cast<double>(r.xRight) - r.xLeft) / (kCurveSamples - 1);
  PenUp();
  for (int i = 0; i < kCurveSamples; ++i) {
    const double x = r.xLeft + i * step;
    const double density = ModelDensity(PowerOfTen(x), parameters);
    PlotPen(static_cast<float>(x), static_cast<float>(density), 0);
  }
  PenUp();
}

}  // namespace

ConversionState& Conversion() { return state; }
void ResetConversionState() { state = ConversionState{}; }

// This is the check handed to EditAxisRanges. The widened limits must map to a finite exposure at
// the top and to at least DBL_MIN at the bottom. An xRight of 307.5 is refused because 10 to the
// 308.7 overflows. An xLeft of -306.5 is refused because 10 to the -307.7 is about 2.0e-308, below
// DBL_MIN.
bool ExposureRangeUsable(const AxisRange& range) {
  const LogLimits limits = WalkLimits(range);
  return std::isfinite(PowerOfTen(limits.high)) && PowerOfTen(limits.low) >= DBL_MIN;
}

double ExposureOnCurve(const ModelParameters& parameters, double density, double lowExposure,
                       double highExposure) {
  const double exposure = ExposureAtDensity(parameters, density, lowExposure, highExposure);
  // The model's own inversion is used when it yields a positive, finite exposure. A zero,
  // negative, NaN or infinite result falls through to the bisection on log exposure.
  if (exposure > 0.0 && std::isfinite(exposure)) return exposure;
  double lo = std::log10(lowExposure);
  double hi = std::log10(highExposure);
  const auto above = [&](double logE) { return ModelDensity(PowerOfTen(logE), parameters) - density; };
  for (int i = 0; i < kLogSearchLimit && std::fabs(hi - lo) > kLogSearchWidth; ++i) {
    const double mid = (lo + hi) / 2.0;
    // If mid and lo have the same sign, the lower half has no crossing, so the bracket moves up; a
    // zero product keeps the lower half. With no crossing at all, lo climbs to hi and the upper
    // end is returned. For bounds 1 and 10^3.5 the first mid is log E 1.75.
    if (above(mid) * above(lo) > 0.0) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return PowerOfTen((lo + hi) / 2.0);
}

void DrawConversionCross(float x, float y) {
  const PlotFrame& f = state.frame;
  const AxisRange& r = state.range;
  SetLineStyle(kDottedStyle);
  SetPlotArea(f.xLeft, f.xRight, f.yBottom, f.yTop);
  SetPlotWindow(r.xLeft, r.xRight, r.yBottom, r.yTop);
  // Beyond the diagram the crosshair stays on its edge.
  if (!(x == x)) x = r.xLeft;
  if (!(y == y)) y = r.yBottom;
  // Clamping between the smaller and the larger limit lets a reversed axis work too; a density of
  // 5 on a 0..4 axis is drawn at 4.
  x = std::clamp(x, std::min(r.xLeft, r.xRight), std::max(r.xLeft, r.xRight));
  y = std::clamp(y, std::min(r.yBottom, r.yTop), std::max(r.yBottom, r.yTop));
  const DevicePoint p = ToDevice(x, y);
  const DevicePoint low = ToDevice(r.xLeft, r.yBottom);
  const DevicePoint high = ToDevice(r.xRight, r.yTop);
  const int colour = Plot().screenMode == PlotScreenMode::kWhitePaper ? 3 : 4;
  DrawStyledLine(low.x, p.y, high.x, p.y, colour, 1);
  DrawStyledLine(p.x, low.y, p.x, high.y, colour, 1);
}

void ShowConversionValues(const ConversionPoint& c) {
  ShowNumber(14, 70, "(1PE9.3)", c.exposure, kWhite, 0);
  ShowNumber(15, 70, "(F6.3)", c.logExposure, kWhite, 0);
  ShowNumber(16, 70, "(F6.3)", c.density, kWhite, 0);
  ShowNumber(17, 70, "(F6.3)", c.gradient, kWhite, 0);
}

void UpdateConversion(const ModelParameters& parameters, ConversionPoint& c) {
  c.logExposure = std::log10(c.exposure);
  const DensityAndGradient at = ModelDensityAndGradient(parameters, c.exposure);
  c.density = at.density;
  c.gradient = at.gradient;
  ShowConversionValues(c);
  // The old crosshair is erased by drawing it again at the stored point, before that point is
  // overwritten. While crossShown is still 0 after a fresh diagram, there is nothing to erase.
  if (state.crossShown == 1) DrawConversionCross(state.crossX, state.crossY);
  state.crossShown = 1;
  state.crossX = static_cast<float>(c.logExposure);
  state.crossY = static_cast<float>(c.density);
  DrawConversionCross(state.crossX, state.crossY);
}

void DrawConversionPanel() {
  DrawMenuPanel(14, 17, PanelStyle::kFramed);
  // A line under row 16 parts the gradient, which is only shown, from the
  // three values that can be typed.
  const DeviceRect& side = Plot().sideArea;
  // The whole 640 by 400 screen is opened so the divider can be drawn outside the plot clip. The
  // clip, colour and line style are restored afterwards.
  SetViewPort(0, 639, 0, 399);
  SetDrawColour(15);
  SetLineStyle(kSolidLineStyle);
  MoveTo(side.x1, 80);
  LineTo(side.x2, 80);
  RestorePlotClip();
  SetDrawColour(Plot().screenColour);
  SetLineStyle(Plot().screenLineStyle);
  PutText(14, kPanelFirstColumn, TONARK_SJIS("露光量[         ]"), kWhite, 0);
  PutText(15, kPanelFirstColumn, TONARK_SJIS("対  数[      ]   "), kWhite, 0);
  PutText(16, kPanelFirstColumn, TONARK_SJIS("濃  度[      ]   "), kWhite, 0);
  PutText(17, kPanelFirstColumn, TONARK_SJIS("階調度[      ]   "), kWhite, 0);
  // Only rows 14 to 16, the typed fields, get the highlight colour.
  SetAttributeArea(14, 16, kPanelFirstColumn, kPanelFirstColumn + 5, 0, 0, 0, 0,
                   Layout().highlightColour);
}

int ShowConversionGraph(const ModelParameters& parameters, float characterSize,
                        std::string_view fileName) {
  ClearMenuArea();
  PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
  if (EditAxisRanges(state.range, kAnswerNone, ExposureRangeUsable) == kKeyEsc) return kKeyEsc;
  ShowWorkPage();
  ClearArea(3);
  if (Plot().screenMode == PlotScreenMode::kWhitePaper) {
    SetDrawColour(15);
    const ViewPort v = GetViewPort();
    FillBox(v.x1, v.x2, v.y2, v.y1);
    SetDrawColour(Plot().screenColour);
  }
  const AxisRange& r = state.range;
  DrawCharacteristicAxes(state.frame, state.range, characterSize);
  DrawModelCurve(parameters, r);
  // The data file's name in the top-left corner inside the frame.
  PlotMove(r.xLeft + 0.2f, r.yTop - 0.2f);
  SetCharAngle(0);
  SetCharOrigin(2);
  SelectPen(1);
  PlotText(fileName);
  return kKeyRet;
}

int BrowseConversion(const ModelParameters& parameters, ConversionPoint& c) {
  DrawConversionPanel();
  UpdateConversion(parameters, c);
  PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る [HELP]数値入力"), kWhite, 0);
  const LogLimits limits = WalkLimits(state.range);
  int key = 0;
  for (;;) {
    const KeyRead read = ReadKey();
    // Keys that are not special become 0. They move nothing, but the update below still runs and
    // redraws the crosshair in place.
    key = read.kind == kKindSpecial ? read.code : 0;
    const double step = read.shift == 1 ? kShiftStep : read.shift == 2 ? kCtrlStep : kStep;
    if (key == kKeyEsc || key == kKeyHelp) break;
    if (HardCopyOnCopy(key)) {
      FlushKeys();
      continue;
    }
    // Up or right raises log E and left or down lowers it, clamped to the widened limits; 4.699
    // plus 0.002 against a top of 4.7 stops at 4.7.
    if (key == kKeyUp || key == kKeyRight) {
      c.logExposure = std::min(c.logExposure + step, static_cast<double>(limits.high));
    } else if (key == kKeyLeft || key == kKeyDown) {
      c.logExposure = std::max(c.logExposure - step, static_cast<double>(limits.low));
    }
    c.exposure = PowerOfTen(c.logExposure);
    UpdateConversion(parameters, c);
    FlushKeys();
  }
  FlushKeys();
  ClearArea(kMessageArea);
  return key;
}

int ConversionValueStatus(int field, const ModelParameters& parameters, const AxisRange& range,
                          double value) {
  if (field == 3) {
    // In single precision on both sides, so that a typed DMIN is DMIN.
    const auto dmin = static_cast<float>(parameters.dmin);
    const auto dmax = static_cast<float>(3.0 * parameters.amplitude + parameters.dmin);
    const auto v = static_cast<float>(value);
    if (!(v > dmin)) return 1;
    if (v >= dmax) return 2;
    return 0;
  }
  // An exposure of 0 or below has no logarithm: below any range.
  if (field == 1 && !(value > 0.0)) return 1;
  // An exposure is checked through its logarithm, while a log exposure is checked as typed. For
  // the range 0..3.5 the limits are -1.2..4.7, so an exposure of 1e5 (log 5) gives 2.
  const float v = static_cast<float>(field == 1 ? std::log10(value) : value);
  const LogLimits limits = WalkLimits(range);
  if (v < limits.low) return 1;
  if (v > limits.high) return 2;
  return 0;
}

int CheckConversionValue(int field, const ModelParameters& parameters, double value) {
  ClearArea(kMessageArea);
  const int status = ConversionValueStatus(field, parameters, state.range, value);
  if (status == 1) ShowRedMessage(TONARK_SJIS("数値が小さすぎます."));
  if (status == 2) ShowRedMessage(TONARK_SJIS("数値が大きすぎます."));
  return status;
}

int EditConversionValues(const ModelParameters& parameters, ConversionPoint& c) {
  DrawConversionPanel();
  UpdateConversion(parameters, c);
  // The density search runs over the unwidened x range only, not over the margin the other two
  // fields allow.
  const double lowExposure = PowerOfTen(state.range.xLeft);
  const double highExposure = PowerOfTen(state.range.xRight);
  int field = 1;
  for (;;) {
    // The edit works on a copy, so a refused or abandoned value leaves the point untouched.
    double* const values[] = {&c.exposure, &c.logExposure, &c.density};
    double working = *values[field - 1];
    PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
    const int row = 13 + field;
    SetAttributeArea(row, row, kPanelFirstColumn, kPanelFirstColumn + 5, 0, 1, 0, 0, kWhite);
    // A value typed and left with an arrow or TAB is converted as RET
    // converts it, and then the arrow moves.
    bool typed = false;
    const int key = EditRealField(row, 70, working, field == 1 ? "(1PE9.3)" : "(F6.3)", &typed,
                                  TypedOnLeave::kCommitMoves);
    SetAttributeArea(row, row, kPanelFirstColumn, kPanelFirstColumn + 5, 0, 0, 0, 0,
                     Layout().highlightColour);
    // A value is taken on RET, or on any key other than ESC after something was typed.
    if (key == kKeyRet || (typed && key != kKeyEsc)) {
      // A refused value is dropped: the field shows the current one again.
      if (CheckConversionValue(field, parameters, working) != 0) continue;
      // Each field is turned into an exposure, and UpdateConversion derives the rest from it; a
      // log exposure of 2.5 becomes about 316.2.
      if (field == 1) c.exposure = working;
      if (field == 2) c.exposure = PowerOfTen(working);
      // The density shown next is the model's at the exposure found.
      if (field == 3) c.exposure = ExposureOnCurve(parameters, working, lowExposure, highExposure);
      UpdateConversion(parameters, c);
    }
    if (key == kKeyEsc) {
      break;
    } else if (key == kKeyUp) {
      field = field == 1 ? 3 : field - 1;
    } else if (key == kKeyDown) {
      field = field == 3 ? 1 : field + 1;
    }
  }
  ClearArea(kMessageArea);
  return kKeyEsc;
}

void ConvertExposure(const ModelParameters& parameters, std::string_view fileName) {
  if (parameters.amplitude == 0.0) {
    ShowRedMessage(TONARK_SJIS("パラメータ未計算．換算計算不可能"));
    return;
  }
  state.frame = kConversionFrame;
  if (state.range.xLeft + state.range.xRight == 0.0f) state.range = kDefaultConversionRange;
  if (ShowConversionGraph(parameters, kConversionCharacterSize, fileName) == kKeyEsc) return;
  ClearMenuArea();
  const double lowExposure = PowerOfTen(state.range.xLeft);
  const double highExposure = PowerOfTen(state.range.xRight);
  // The point starts at half the maximum density of the model.
  ConversionPoint point;
  // The start density is half of DMAX = 3 × amplitude + DMIN; DMIN 0.2 and amplitude 1.0 start the
  // point at density 1.6.
  const double dmax = 3.0 * parameters.amplitude + parameters.dmin;
  point.exposure = ExposureOnCurve(parameters, dmax / 2.0, lowExposure, highExposure);
  // The diagram was just drawn anew with no crosshair, so the first update must not erase one.
  state.crossShown = 0;
  // HELP from the walk opens the typed fields, and their ESC returns to the walk; ESC from the
  // walk ends the function.
  while (BrowseConversion(parameters, point) == kKeyHelp) {
    EditConversionValues(parameters, point);
  }
}

}  // namespace tonark
