// One data set drawn into a diagram: the measured points and the fitted
// model curve of the characteristic curve, the model gradient curve, the
// residuals of the measurements, or all three on the combined sheet. Each
// routine first makes sure the right axes are there (new ones through the
// axes dialogue, or the plot area and window of the axes on the sheet), and
// may ask for the pen and line type of the curve.
#pragma once

#include <array>
#include <span>

#include "model/model_parameters.h"

namespace tonark {

// axes: 0 keep the axes on the sheet (plot area and window restored),
// 1 interactive axes (dialogue or question first), 2 axes drawn at once.
// ask: 1 the user chooses pen and line type, 0 the given ones are used.
// residualPoints: with axes 2, the point count the residual axes are drawn
// for (the sheet's, when it is drawn again); 0 for the data set's own.
struct DrawMode {
  int axes = 1;
  int ask = 1;
  int residualPoints = 0;
};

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

// Each returns the axes answer: RET new axes, 'N' the axes on the sheet were
// used, ESC cancelled in the axes dialogue (nothing drawn). pen comes back as
// the ESC key code when the user cancelled at the pen choice. markerSize is
// the setting: 0 becomes 0.6 on the first characteristic plot, a negative
// size draws no markers.
int PlotCharacteristicCurve(const CurveData& data, const DrawMode& mode, int& pen, int& lineType,
                            float characterSize, float& markerSize);
int PlotGradientCurve(const CurveData& data, const DrawMode& mode, int& pen, int& lineType,
                      float characterSize);
int PlotResidualCurve(const CurveData& data, const DrawMode& mode, int& pen, int& lineType,
                      float characterSize);
int PlotCombinedCurves(const CurveData& data, const DrawMode& mode, int& pen, int& lineType,
                       float characterSize, float& markerSize);

// The two choices in the side panel, each with samples beside its items;
// the chosen number becomes current, ESC comes back as the ESC key code.
int SelectCurvePen(int pen);
int SelectCurveLineType(int lineType);

// The log-exposure interval of the model samples: 0.1 beyond the first and
// the last stored pair, or 0.1 inside the characteristic axis range when
// there are no measurements.
struct SampleInterval {
  float from = 0;
  float to = 0;
};
SampleInterval CurveInterval(const CurveData& data);

// The model sampled at 120 log exposures evenly over the interval: the
// characteristic curve (x log exposure, y density) or the gradient curve
// (x density, y gradient). The parameters must be computed.
enum class ModelCurve { Characteristic, Gradient };
struct CurveSamples {
  std::array<float, kCurveSamples> x{};
  std::array<float, kCurveSamples> y{};
};
CurveSamples SampleModelCurve(const CurveData& data, ModelCurve curve);

}  // namespace tonark
