// The sheet value and its drawing.
#include "plot/sheet.h"

#include <algorithm>

#include "plot/curves.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_device.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_text.h"

namespace tonark {
namespace {

// Legend: 3.0 inside the frame's left edge, curve k at k x 1.28 character
// sizes below its top edge; a line sample 9.3 long, half a character size
// before the name.
constexpr float kLegendIndent = 3.0f;
constexpr float kLegendLineSpacing = 1.28f;
constexpr float kLegendSample = 9.3f;

CurveData CurveOf(const SheetCurve& c) {
  return CurveData{c.exposures, c.densities, c.pointCount, c.parameters};
}

}  // namespace

void RegisterCurve(Sheet& sheet, int slot, const DataSet& dataSet, int pen, int lineType,
                   float characterSize, float markerSize) {
  if (slot < 1 || slot > kCurvesPerSheet) return;
  SheetCurve& c = sheet.curves[static_cast<std::size_t>(slot - 1)];
  c.pointCount = dataSet.pointCount;
  const std::size_t n = static_cast<std::size_t>(std::clamp(dataSet.pointCount, 0, kMaxPairs));
  std::copy_n(dataSet.exposures.begin(), n, c.exposures.begin());
  std::copy_n(dataSet.densities.begin(), n, c.densities.begin());
  c.parameters = dataSet.parameters;
  c.pen = pen;
  c.lineType = lineType;
  c.characterSize = characterSize;
  c.markerSize = markerSize;
  c.fileName.Assign(dataSet.fileName.view());
}

FixedText<kLegendNameBytes> LegendName(std::string_view fileName) {
  FixedText<kLegendNameBytes> name;
  const std::size_t point = fileName.find('.');
  if (point != std::string_view::npos) name.Assign(fileName.substr(0, point));
  return name;
}

void DrawCurveLegend(int lineType, float characterSize, int pen, std::string_view name, float x,
                     float y) {
  const int n = TrimmedLength(name);
  if (n > 0) {
    UseNormalisedCoordinates();
    ClipToPaper();
    SetCharAngle(0);
    SetCharOrigin(2);
    SelectLineType(lineType);
    SetCharHeight(characterSize);
    SelectPen(pen);
    PlotMove(x, y);
    PlotDrawBy(kLegendSample, 0);
    PlotMoveBy(characterSize / 2, 0);
    SelectPen(1);
    PlotText(name.substr(0, static_cast<std::size_t>(n)));
  }
  ClipToPlotArea();
  UseUserCoordinates();
}

void DrawSheetLegends(const AxesState& axes, int kind, int curve, int lineType,
                      float characterSize, int pen, std::string_view name) {
  if (TrimmedLength(name) == 0) return;
  const float offset = characterSize * static_cast<float>(curve) * kLegendLineSpacing;
  const int first = kind == kCombinedPlot ? kCharacteristicPlot : kind;
  const int last = kind == kCombinedPlot ? kResidualPlot : kind;
  for (int k = first; k <= last; ++k) {
    const PlotFrame& f = axes.frames[static_cast<std::size_t>(k - 1)];
    DrawCurveLegend(lineType, characterSize, pen, name, f.xLeft + kLegendIndent, f.yTop - offset);
  }
}

void DrawSheet(const Sheet& sheet, PlotDevice& device) {
  if (&CurrentPlotDevice() != &device) SelectPlotDevice(device);
  if (sheet.curveCount < 0) return;
  ClearPlot();
  // The axes are drawn as the sheet holds them; drawing fits the
  // characteristic frame to its range and the residual range to its point
  // count, on this copy.
  AxesState axes = sheet.axes;
  if (sheet.curveCount == 0) {
    DrawAxesOnSheet(axes, sheet.characterSize);
    return;
  }
  const int kind = FirstAxesKind(axes);
  const int count = std::min(sheet.curveCount, kCurvesPerSheet);
  for (int k = 1; k <= count && kind != 0; ++k) {
    const SheetCurve& curve = sheet.curves[static_cast<std::size_t>(k - 1)];
    const float cs = curve.characterSize;
    SetCharHeight(cs);
    // The first curve draws its axes from the stored frames, ranges and
    // residual point count; the later ones go into them.
    if (k == 1) {
      const int points = axes.residualPointCount > 0 ? axes.residualPointCount : curve.pointCount;
      DrawAxesOfKind(axes, kind, points, cs);
    } else if (kind != kCombinedPlot) {
      RestoreAxes(axes, kind);
    }
    DrawCurveOfKind(kind, CurveOf(curve), axes, curve.pen, curve.lineType, curve.markerSize);
    if (sheet.legendOn == 1) {
      DrawSheetLegends(axes, kind, k, curve.lineType, cs, curve.pen,
                       LegendName(curve.fileName.view()).view());
    }
    // The labels and arrows entered after this curve.
    DrawDialogueLabels(sheet.labels, k);
  }
  SelectPen(0);
}

RenderedPlot RenderSheet(const Sheet& sheet, PlotForm form) {
  return RenderPlot(form, [&](PlotDevice& device) { DrawSheet(sheet, device); }, sheet.paper);
}

}  // namespace tonark
