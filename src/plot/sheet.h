// The plot sheet as a value: its curves, its axes, its labels and arrows,
// its paper. The plot menu's dialogues build the one sheet of the program
// (CurrentSheet()); `tonark plot` builds one of its own. DrawSheet draws a
// whole sheet onto any plot device and asks nothing: the plotter output of
// the plot menu, the batch command's files and the tests all draw through
// it, with the same routines that drew each part on the screen as the sheet
// was built.
#pragma once

#include <array>
#include <string_view>

#include "dataset/data_set.h"
#include "format/text.h"
#include "model/model_parameters.h"
#include "plot/axes.h"
#include "plot/labels.h"
#include "plotdev/plot_render.h"

namespace tonark {

class PlotDevice;

inline constexpr int kCurvesPerSheet = 5;
inline constexpr int kLegendNameBytes = 8;
inline constexpr int kRegistryFileNameBytes = 50;

// One curve of the sheet as it was plotted.
struct SheetCurve {
  int pointCount = 0;
  std::array<double, kMaxPairs> exposures{};
  std::array<double, kMaxPairs> densities{};
  ModelParameters parameters;
  int pen = 1;
  int lineType = 1;
  float characterSize = 0;
  float markerSize = 0;  // the markers' diameter (0: the default 0.6)
  FixedText<kRegistryFileNameBytes> fileName;  // the legend is its name part
};

struct Sheet {
  int sheetKind = 0;    // PlotKind of the curves on the sheet; 0 = no sheet
  int curveCount = -1;  // curves on the sheet; 0 = axes without curve; -1 = no sheet
  int legendOn = 1;     // the file-name legend is drawn (from the settings at new axes)
  float characterSize = 0;  // of the axes, as they were drawn last
  // Slots 1..curveCount (index 0..) belong to the sheet; the rest are stale.
  std::array<SheetCurve, kCurvesPerSheet> curves{};
  // The frames, ranges and kinds of the axes on the sheet.
  AxesState axes;
  // The labels and arrows, each dialogue's after the curve it followed.
  LabelStore labels;
  // The plotter's paper the sheet is drawn on as an SVG, PNG or HP-GL file:
  // 1 A4, 2 A3, 3 B5, 4 B4, 5 B3 (plotdev/paper_size.h), from the settings
  // or `tonark plot --paper`. A plotter draws on the paper it was set up
  // with, the settings' paper, which the plot menu's sheet carries.
  int paper = 1;
};

// The plot menu's sheet.
Sheet& CurrentSheet();

// Draws the sheet on the device (chosen first unless it is the device in
// use, so that a plotter the output dialogue chose keeps its one
// initialisation): nothing for no sheet (curve count -1), the axes alone
// for curve count 0 (in the sheet's character size); else the first
// curve's axes, then each curve in its pen and line type with its legend
// (legendOn 1) and the labels and arrows entered after it, in the order the
// sheet was built; finally the pen is put away (pen 0).
void DrawSheet(const Sheet& sheet, PlotDevice& device);
// The sheet in a form (plotdev/plot_render.h): on the screen or a plotter,
// or as the bytes of an SVG, PNG or HP-GL file on the sheet's paper.
RenderedPlot RenderSheet(const Sheet& sheet, PlotForm form);

// Copies a data set into curve slot 1..5 of the sheet.
void RegisterCurve(Sheet& sheet, int slot, const DataSet& dataSet, int pen, int lineType,
                   float characterSize, float markerSize);
// The legend name of a file name: the part before the first '.', cut to 8
// bytes; blank when there is no '.'.
FixedText<kLegendNameBytes> LegendName(std::string_view fileName);

// One legend entry at (x, y) (normalised units): a 9.3 long sample of the
// curve's line in its pen, then the name in pen 1. Nothing for a blank name.
void DrawCurveLegend(int lineType, float characterSize, int pen, std::string_view name, float x,
                     float y);
// The legend of curve `curve` (1..5) of a sheet of `kind`: one entry in the
// diagram's frame, 3.0 inside its left edge and curve x 1.28 character sizes
// below its top; on the combined sheet one in each of its three frames.
// Nothing for a blank name.
void DrawSheetLegends(const AxesState& axes, int kind, int curve, int lineType,
                      float characterSize, int pen, std::string_view name);

}  // namespace tonark
