#include "plot/curves.h"

#include <cmath>

#include "model/characteristic_model.h"
#include "model/measured_pairs.h"
#include "model/model_parameters.h"
#include "platform/keyboard.h"
#include "plot/axes.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr float kIntervalMargin = 0.1f;

bool HasMeasurements(const CurveData& data) {
  return data.pointCount >= 1 && !data.exposures.empty() && data.exposures[0] != 0.0;
}

bool ParametersComputed(const CurveData& data) { return data.parameters.amplitude != 0.0; }

int Count(const CurveData& data) {
  int n = data.pointCount;
  if (n > static_cast<int>(data.exposures.size())) n = static_cast<int>(data.exposures.size());
  if (n > static_cast<int>(data.densities.size())) n = static_cast<int>(data.densities.size());
  return n < 0 ? 0 : n;
}

// The plot area and window of the axes of a kind already on the sheet.
void RestoreAxes(int kind) {
  const PlotFrame& f = Axes().Frame(kind);
  const AxisRange& r = Axes().Range(kind);
  SetPlotArea(f.xLeft, f.xRight, f.yBottom, f.yTop);
  SetPlotWindow(r.xLeft, r.xRight, r.yBottom, r.yTop);
}

int DrawAxesOfKind(int kind, int pointCount, float cs, int mode) {
  AxesState& axes = Axes();
  switch (kind) {
    case kCharacteristicPlot:
      return DrawCharacteristicAxes(axes.Frame(kind), axes.Range(kind), cs, mode);
    case kGradientPlot:
      return DrawGradientAxes(axes.Frame(kind), axes.Range(kind), cs, mode);
    default:
      return DrawResidualAxes(axes.Frame(kind), axes.Range(kind), pointCount, cs, mode);
  }
}

int AxesPointCount(const DrawMode& mode, int pointCount) {
  return mode.residualPoints > 0 ? mode.residualPoints : pointCount;
}

void MarkOnly(int kind) {
  SetAxesDrawn(kind == kCharacteristicPlot, kind == kGradientPlot, kind == kResidualPlot,
               kind == kCombinedPlot);
}

// Pen, then line type; ESC at the line type goes back to the pen. False when
// the pen choice was cancelled (pen is then the ESC key code).
bool ChoosePenAndLineType(int& pen, int& lineType) {
  DrawMenuPanel(10, 16, 0);
  for (;;) {
    pen = SelectCurvePen(pen);
    if (pen == kKeyEsc) return false;
    const int chosen = SelectCurveLineType(lineType);
    if (chosen != kKeyEsc) {
      lineType = chosen;
      return true;
    }
  }
}

// The axes of a single-kind plot, then the pen and line type. Returns the
// axes answer; pen is ESC when the pen choice was cancelled.
int AxesPrologue(int kind, int pointCount, const DrawMode& mode, int& pen, int& lineType,
                 float cs) {
  int answer = kAnswerNone;
  if (mode.axes == 1) {
    answer = DrawAxesOfKind(kind, pointCount, cs, 1);
    if (answer == kKeyEsc) return answer;
    if (answer == kKeyRet) MarkOnly(kind);
    if (answer == kAnswerNo) RestoreAxes(kind);
  } else if (mode.axes == 2) {
    answer = DrawAxesOfKind(kind, AxesPointCount(mode, pointCount), cs, 0);
    Axes().axesDrawn[static_cast<std::size_t>(kind - 1)] = 1;
  } else {
    RestoreAxes(kind);
  }
  if (mode.ask == 1) ChoosePenAndLineType(pen, lineType);
  return answer;
}

bool Stop(int answer, int pen) { return answer == kKeyEsc || pen == kKeyEsc; }

}  // namespace

SampleInterval CurveInterval(const CurveData& data) {
  if (!HasMeasurements(data)) {
    const AxisRange& r = Axes().Range(kCharacteristicPlot);
    return {r.xLeft + kIntervalMargin, r.xRight - kIntervalMargin};
  }
  const int last = Count(data) - 1;
  return {static_cast<float>(std::log10(data.exposures[0])) - kIntervalMargin,
          static_cast<float>(std::log10(data.exposures[static_cast<std::size_t>(last)])) +
              kIntervalMargin};
}

CurveSamples SampleModelCurve(const CurveData& data, ModelCurve curve) {
  CurveSamples samples;
  const SampleInterval interval = CurveInterval(data);
  const float step = (interval.to - interval.from) / static_cast<float>(kCurveSamples - 1);
  for (std::size_t i = 0; i < kCurveSamples; ++i) {
    const float x = static_cast<float>(i) * step + interval.from;
    const double exposure = std::pow(10.0, static_cast<double>(x));
    if (curve == ModelCurve::Characteristic) {
      samples.x[i] = x;
      samples.y[i] = static_cast<float>(ModelDensity(exposure, data.parameters));
    } else {
      const DensityAndGradient dg = ModelDensityAndGradient(data.parameters, exposure);
      samples.x[i] = static_cast<float>(dg.density);
      samples.y[i] = static_cast<float>(dg.gradient);
    }
  }
  return samples;
}

int PlotCharacteristicCurve(const CurveData& data, const DrawMode& mode, int& pen, int& lineType,
                            float characterSize, float& markerSize) {
  const int answer =
      AxesPrologue(kCharacteristicPlot, data.pointCount, mode, pen, lineType, characterSize);
  if (Stop(answer, pen)) return answer;
  const bool measured = HasMeasurements(data);
  const int n = Count(data);
  std::array<double, kMaxPairs> logExposure{};
  std::array<double, kMaxPairs> pointValue{};
  if (measured) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(n) && i < kMaxPairs; ++i) {
      logExposure[i] = std::log10(data.exposures[i]);
      pointValue[i] = data.densities[i];
    }
  }
  if (markerSize == 0.0f) markerSize = kDefaultMarkerSize;
  const auto markers = [&] {
    if (measured && markerSize > 0) PlotMarkers(logExposure, pointValue, n, markerSize, pen, 0);
  };
  if (!ParametersComputed(data)) {
    // Only the measured points.
    markers();
    return answer;
  }
  const CurveSamples samples = SampleModelCurve(data, ModelCurve::Characteristic);
  markers();
  PlotPolyline(samples.x, samples.y, kCurveSamples, pen, lineType);
  return answer;
}

int PlotGradientCurve(const CurveData& data, const DrawMode& mode, int& pen, int& lineType,
                      float characterSize) {
  const int answer =
      AxesPrologue(kGradientPlot, data.pointCount, mode, pen, lineType, characterSize);
  if (Stop(answer, pen)) return answer;
  if (!ParametersComputed(data)) return answer;
  const CurveSamples samples = SampleModelCurve(data, ModelCurve::Gradient);
  PlotPolyline(samples.x, samples.y, kCurveSamples, pen, lineType);
  return answer;
}

int PlotResidualCurve(const CurveData& data, const DrawMode& mode, int& pen, int& lineType,
                      float characterSize) {
  const int answer =
      AxesPrologue(kResidualPlot, data.pointCount, mode, pen, lineType, characterSize);
  if (Stop(answer, pen)) return answer;
  if (!ParametersComputed(data) || !HasMeasurements(data)) return answer;
  const int n = Count(data);
  std::array<double, kMaxPairs> number{};
  std::array<double, kMaxPairs> residual{};
  std::array<float, kMaxPairs> curveX{};
  std::array<float, kMaxPairs> curveY{};
  for (std::size_t i = 0; i < static_cast<std::size_t>(n) && i < kMaxPairs; ++i) {
    // Measured minus model: points above the zero line lie above the curve.
    const double measured = static_cast<float>(data.densities[i]);
    const double r = measured - ModelDensity(data.exposures[i], data.parameters);
    number[i] = static_cast<double>(i + 1);
    curveX[i] = static_cast<float>(i + 1);
    residual[i] = r;
    curveY[i] = static_cast<float>(r);
  }
  PlotMarkers(number, residual, n, kResidualMarkerSize, pen, 0);
  PlotPolyline(curveX, curveY, n, pen, lineType);
  return answer;
}

int PlotCombinedCurves(const CurveData& data, const DrawMode& mode, int& pen, int& lineType,
                       float characterSize, float& markerSize) {
  int answer = kAnswerNone;
  if (mode.axes == 1) {
    answer = DrawCombinedAxes(data.pointCount, characterSize, 1);
    if (answer == kKeyEsc) return answer;
    if (answer == kKeyRet) SetAxesDrawn(0, 0, 0, 1);
  } else if (mode.axes == 2) {
    answer = DrawCombinedAxes(AxesPointCount(mode, data.pointCount), characterSize, 0);
    SetAxesDrawn(0, 0, 0, 1);
  }
  if (mode.ask == 1 && !ChoosePenAndLineType(pen, lineType)) return answer;
  const DrawMode onSheet{0, 0};
  PlotCharacteristicCurve(data, onSheet, pen, lineType, characterSize, markerSize);
  PlotGradientCurve(data, onSheet, pen, lineType, characterSize);
  PlotResidualCurve(data, onSheet, pen, lineType, characterSize);
  return answer;
}

}  // namespace tonark
