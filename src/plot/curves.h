// One data set drawn into a diagram: the measured points and the fitted
// model curve of the characteristic curve, the model gradient curve, the
// residuals of the measurements, or all three on the combined sheet. The
// drawing routines ask nothing; the pen and line type are chosen before, in
// the side panel (ChoosePenAndLineType).
#pragma once

#include <array>
#include <optional>
#include <span>

#include "model/model_parameters.h"
#include "plot/axes.h"

namespace tonark {

// The data set to draw (the data set's fields, or a registered copy).
struct CurveData {
  std::span<const double> exposures;
  std::span<const double> densities;
  int pointCount = 0;
  ModelParameters parameters;
};

inline constexpr int kCurveSamples = 120;
inline constexpr float kDefaultMarkerSize = 0.6f;
inline constexpr float kResidualMarkerSize = 0.3f;

// Each draws into the plot area and window in force. markerSize: the
// markers' diameter (0 the default 0.6, negative none). characteristicRange:
// the characteristic axes' range, which a data set without measurements is
// sampled over.
void DrawCharacteristicCurve(const CurveData& data, const AxisRange& characteristicRange, int pen,
                             int lineType, float markerSize);
void DrawGradientCurve(const CurveData& data, const AxisRange& characteristicRange, int pen,
                       int lineType);
void DrawResidualCurve(const CurveData& data, int pen, int lineType);
// The three curves of the combined sheet, each in its diagram of `axes`.
void DrawCombinedCurves(const CurveData& data, const AxesState& axes, int pen, int lineType,
                        float markerSize);
// The curve of kind 1..4: kinds 1..3 into the plot area in force, the
// combined kind into each of its diagrams.
void DrawCurveOfKind(int kind, const CurveData& data, const AxesState& axes, int pen,
                     int lineType, float markerSize);

// The pen choice, then the line type (ESC there goes back to the pen), in
// the side panel; false when the pen choice was cancelled.
bool ChoosePenAndLineType(int& pen, int& lineType);
// The two choices in the side panel, each with samples beside its items;
// the chosen number becomes current. Nothing when ESC cancelled the choice.
std::optional<int> SelectCurvePen(int pen);
std::optional<int> SelectCurveLineType(int lineType);

// The log-exposure interval of the model samples: 0.1 beyond the first and
// the last stored pair, or 0.1 inside the characteristic axis range when
// there are no measurements.
struct SampleInterval {
  float from = 0;
  float to = 0;
};
SampleInterval CurveInterval(const CurveData& data, const AxisRange& characteristicRange);

// The model sampled at 120 log exposures evenly over the interval: the
// characteristic curve (x log exposure, y density) or the gradient curve
// (x density, y gradient). The parameters must be computed.
enum class ModelCurve { Characteristic, Gradient };
struct CurveSamples {
  std::array<float, kCurveSamples> x{};
  std::array<float, kCurveSamples> y{};
};
CurveSamples SampleModelCurve(const CurveData& data, ModelCurve curve,
                              const AxisRange& characteristicRange);

}  // namespace tonark
