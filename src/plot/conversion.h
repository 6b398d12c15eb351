// Main-menu item 9: converting between the exposure E, its logarithm log E,
// the density D and the gradient G = dD/dlog E of a point on the fitted
// characteristic curve. A private diagram of the model curve on the work
// page (the plot sheet stays as it is) shows the point with a crosshair;
// the cursor keys walk the point along the curve, HELP lets the user type
// an exposure, a log exposure or a density.
#pragma once

#include <string_view>

#include "model/model_parameters.h"
#include "plot/axes.h"

namespace tonark {

// The diagram kept for the whole run: its range is offered again at the
// next call, the frame is set anew on every call.
struct ConversionState {
  int crossShown = 0;  // 1 while a crosshair is on the diagram
  PlotFrame frame{35, 115, 12, 95};
  AxisRange range{};  // x log E, y density; all 0 until the first call
  float crossX = 0, crossY = 0;  // the point of the crosshair shown
};
ConversionState& Conversion();
void ResetConversionState();

// Log exposure is typed and walked this far beyond both ends of the range.
inline constexpr float kConversionMargin = 1.2f;
inline constexpr float kConversionCharacterSize = 2.5f;

struct ConversionPoint {
  double exposure = 0;
  double logExposure = 0;
  double density = 0;
  double gradient = 0;
};

// The work function, until ESC. Refused with a red message while the
// parameters are not computed.
void ConvertExposure(const ModelParameters& parameters, std::string_view fileName);

// The range dialogue, then the axes, the model curve and the file name on
// the work page. Returns ESC when the dialogue was cancelled, else RET.
int ShowConversionGraph(const ModelParameters& parameters, float characterSize,
                        std::string_view fileName);
// Walks the point with the cursor keys (SHIFT 10 times, CTRL a tenth of
// the step); returns ESC or HELP.
int BrowseConversion(const ModelParameters& parameters, ConversionPoint& point);
// The three typed fields (exposure, log exposure, density) until ESC.
int EditConversionValues(const ModelParameters& parameters, ConversionPoint& point);

// Field 1 exposure, 2 log exposure, 3 density: 0 accepted, 1 below its
// range, 2 above it. The log exposure (typed, or of the exposure) must lie
// within the diagram's x range widened by the margin; an exposure of 0 or
// below is below the range; a density must lie strictly between the
// model's DMIN and DMAX.
int ConversionValueStatus(int field, const ModelParameters& parameters, const AxisRange& range,
                          double value);
// The same with the message and the buzzer for a refused value.
int CheckConversionValue(int field, const ModelParameters& parameters, double value);

// From the exposure: log exposure, density and gradient, shown, and the
// crosshair moved to the new point.
void UpdateConversion(const ModelParameters& parameters, ConversionPoint& point);
void DrawConversionPanel();
void ShowConversionValues(const ConversionPoint& point);
// Dotted lines across the diagram through (log E, D), kept inside the
// frame; drawn again at the same point they are gone.
void DrawConversionCross(float logExposure, float density);

// Whether 10 to the power of every log exposure the conversion may reach
// with this range (the x limits widened by the margin) is a usable double.
bool ExposureRangeUsable(const AxisRange& range);
// The exposure in [lowExposure, highExposure] at which the model reaches the
// density (the upper end when it does not); a search on the logarithm
// takes over where the bisection on the exposure gives up, over very many
// decades.
double ExposureOnCurve(const ModelParameters& parameters, double density, double lowExposure,
                       double highExposure);

}  // namespace tonark
