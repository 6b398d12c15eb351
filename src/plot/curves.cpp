/*
 * Draws one data set into the diagrams. HasMeasurements and Count decide whether stored pairs
 * exist and how many may be read, and CurveInterval picks the log-exposure span. SampleModelCurve
 * evaluates the model at 120 points across that span, and the draw functions plot markers and
 * polylines into whatever plot area and window are in force. An amplitude of 0 counts as
 * parameters not computed, which leaves only the measured points of the characteristic diagram.
 * DrawCombinedCurves restores each diagram's axes before drawing into it, and ChoosePenAndLineType
 * chains the two side-panel selectors.
 */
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

// A zero first exposure counts as no measurements, since its logarithm would not be finite.
bool HasMeasurements(const CurveData& data) {
  return data.pointCount >= 1 && !data.exposures.empty() && data.exposures[0] != 0.0;
}

bool ParametersComputed(const CurveData& data) { return data.parameters.amplitude != 0.0; }

// Clamps the count to both spans and to at least 0; a pointCount of 12 with 10 exposures and 11
// densities reads 10 pairs.
int Count(const CurveData& data) {
  int n = data.pointCount;
  if (n > static_cast<int>(data.exposures.size())) n = static_cast<int>(data.exposures.size());
  if (n > static_cast<int>(data.densities.size())) n = static_cast<int>(data.densities.size());
  return n < 0 ? 0 : n;
}

}  // namespace

// ESC on the pen returns false before pen changes. ESC on the line type goes back to the pen
// choice, with pen already holding the new choice, so a later cancel still leaves pen changed.
bool ChoosePenAndLineType(int& pen, int& lineType) {
  DrawMenuPanel(10, 16, PanelStyle::kClear);
  for (;;) {
    const std::optional<int> chosenPen = SelectCurvePen(pen);
    if (!chosenPen) return false;
    pen = *chosenPen;
    if (const std::optional<int> chosenType = SelectCurveLineType(lineType)) {
      lineType = *chosenType;
      return true;
    }
  }
}

SampleInterval CurveInterval(const CurveData& data, const AxisRange& characteristicRange) {
  if (!HasMeasurements(data)) {
    const AxisRange& r = characteristicRange;
    return {r.xLeft + kIntervalMargin, r.xRight - kIntervalMargin};
  }
  // The first and last readable pairs set the span; exposures 0.01 and 100 give log E -2.1 to 2.1.
  const int last = Count(data) - 1;
  return {static_cast<float>(std::log10(data.exposures[0])) - kIntervalMargin,
          static_cast<float>(std::log10(data.exposures[static_cast<std::size_t>(last)])) +
              kIntervalMargin};
}

CurveSamples SampleModelCurve(const CurveData& data, ModelCurve curve,
                              const AxisRange& characteristicRange) {
  CurveSamples samples;
  const SampleInterval interval = CurveInterval(data, characteristicRange);
  // Computed in float, 119 steps apart, so sample 0 sits at from and sample 119 at to, up to
  // rounding; -2.1..2.1 gives about 0.0353.
  const float step = (interval.to - interval.from) / static_cast<float>(kCurveSamples - 1);
  for (std::size_t i = 0; i < kCurveSamples; ++i) {
    const float x = static_cast<float>(i) * step + interval.from;
    const double exposure = std::pow(10.0, static_cast<double>(x));
    // The gradient curve is sampled over log exposure like the characteristic curve but is plotted
    // against density.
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

void DrawCharacteristicCurve(const CurveData& data, const AxisRange& characteristicRange, int pen,
                             int lineType, float markerSize) {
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
  // A size of 0 means the default size; a negative size turns the markers off in the lambda below.
  if (markerSize == 0.0f) markerSize = kDefaultMarkerSize;
  const auto markers = [&] {
    if (measured && markerSize > 0) PlotMarkers(logExposure, pointValue, n, markerSize, pen, 0);
  };
  if (!ParametersComputed(data)) {
    // Only the measured points.
    markers();
    return;
  }
  const CurveSamples samples =
      SampleModelCurve(data, ModelCurve::Characteristic, characteristicRange);
  markers();
  PlotPolyline(samples.x, samples.y, kCurveSamples, pen, lineType);
}

void DrawGradientCurve(const CurveData& data, const AxisRange& characteristicRange, int pen,
                       int lineType) {
  // Draws no curve without computed parameters. The characteristic range is passed because
  // sampling runs over log exposure.
  if (!ParametersComputed(data)) return;
  const CurveSamples samples = SampleModelCurve(data, ModelCurve::Gradient, characteristicRange);
  PlotPolyline(samples.x, samples.y, kCurveSamples, pen, lineType);
}

void DrawResidualCurve(const CurveData& data, int pen, int lineType) {
  if (!ParametersComputed(data) || !HasMeasurements(data)) return;
  const int n = Count(data);
  std::array<double, kMaxPairs> number{};
  std::array<double, kMaxPairs> residual{};
  std::array<float, kMaxPairs> curveX{};
  std::array<float, kMaxPairs> curveY{};
  for (std::size_t i = 0; i < static_cast<std::size_t>(n) && i < kMaxPairs; ++i) {
    // Measured minus model: points above the zero line lie above the curve.
    const double measured = static_cast<float>(data.densities[i]);
    const double r = measured - ModelDensity(data.exposures[i], data.parameters);
    // Residuals are plotted against the pair number counted from 1; pair 3 measured at 1.25 with
    // the model at 1.20 puts a marker at (3, 0.05).
    number[i] = static_cast<double>(i + 1);
    curveX[i] = static_cast<float>(i + 1);
    residual[i] = r;
    curveY[i] = static_cast<float>(r);
  }
  PlotMarkers(number, residual, n, kResidualMarkerSize, pen, 0);
  PlotPolyline(curveX, curveY, n, pen, lineType);
}

// Ranges are indexed by kind minus 1. Each RestoreAxes sets up its diagram before that curve is
// drawn, and the gradient curve still samples over the characteristic range.
void DrawCombinedCurves(const CurveData& data, const AxesState& axes, int pen, int lineType,
                        float markerSize) {
  const AxisRange& range = axes.ranges[kCharacteristicPlot - 1];
  RestoreAxes(axes, kCharacteristicPlot);
  DrawCharacteristicCurve(data, range, pen, lineType, markerSize);
  RestoreAxes(axes, kGradientPlot);
  DrawGradientCurve(data, range, pen, lineType);
  RestoreAxes(axes, kResidualPlot);
  DrawResidualCurve(data, pen, lineType);
}

void DrawCurveOfKind(int kind, const CurveData& data, const AxesState& axes, int pen,
                     int lineType, float markerSize) {
  const AxisRange& range = axes.ranges[kCharacteristicPlot - 1];
  // Any kind outside 1 to 3 draws the combined curves.
  switch (kind) {
    case kCharacteristicPlot: DrawCharacteristicCurve(data, range, pen, lineType, markerSize); break;
    case kGradientPlot: DrawGradientCurve(data, range, pen, lineType); break;
    case kResidualPlot: DrawResidualCurve(data, pen, lineType); break;
    default: DrawCombinedCurves(data, axes, pen, lineType, markerSize); break;
  }
}

}  // namespace tonark
