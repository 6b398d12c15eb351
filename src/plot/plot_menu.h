// Main-menu item 8: the plot menu. Up to five curves of one kind are
// collected on a sheet, each usually from another data file loaded in
// between; each curve gets a legend entry with its file name and is
// recorded in the curve registry, so that the whole sheet can be drawn again
// on a pen plotter.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "format/text.h"
#include "model/model_parameters.h"
#include "dataset/data_set.h"
#include "dataset/settings_record.h"

namespace tonark {

inline constexpr int kCurvesPerSheet = 5;
inline constexpr int kLegendNameBytes = 8;
inline constexpr int kRegistryFileNameBytes = 50;

struct SheetState {
  int sheetKind = 0;     // PlotKind of the curves on the sheet; 0 = no sheet
  int curveCount = -1;   // curves registered; 0 = axes without curve; -1 = no sheet
  int legendOn = 1;      // the file-name legend is drawn (from the settings at new axes)
  int outputDestination = 0;  // destination of the last plotter output; 0 = none yet
};

// One curve of the sheet as it was plotted.
struct RegisteredCurve {
  int pointCount = 0;
  std::array<double, kMaxPairs> exposures{};
  std::array<double, kMaxPairs> densities{};
  ModelParameters parameters;
  int pen = 1;
  int lineType = 1;
  float characterSize = 0;
  FixedText<kRegistryFileNameBytes> fileName;
};

struct PlotMenuState {
  SheetState sheet;
  // Slots 1..curveCount (index 0..) belong to the sheet; the rest are stale.
  std::array<RegisteredCurve, kCurvesPerSheet> registry;
  // The pen and line type chosen last, offered first next time.
  int pen = 1;
  int lineType = 1;
};
PlotMenuState& PlotMenu();
void ResetPlotMenuState();

// The work function: the plot menu until ESC. characterSize is changed to
// 2.0 for a combined sheet and put back before the menu shows again;
// markerSize 0 becomes 0.6 on the first characteristic plot.
void PlotCurves(std::string_view helpPath, const DataSet& dataSet, SettingsRecord& settings);

// The messages before a plot, on the message row with the buzzer; 1 (refused)
// only for a further curve of a kind whose sheet already holds `limit`.
int CheckPlotAllowed(int fitStatus, int modified, int sheetKind, int chosenKind, int curveCount,
                     int limit, const ModelParameters& parameters);

// Copies a curve into slot 1..5, and back out; the legend name is the stored
// file name up to its first '.', blank without one.
void RegisterCurve(int slot, const DataSet& dataSet, int pen, int lineType, float characterSize);
struct CurveReading {
  RegisteredCurve curve;
  FixedText<kLegendNameBytes> legendName;
};
CurveReading ReadCurve(int slot);

// One legend entry at (x, y) (normalised units): a 9.3 long sample of the
// curve's line in its pen, then the name in pen 1. Nothing for a blank name.
void DrawCurveLegend(int lineType, float characterSize, int pen, std::string_view name, float x,
                     float y);
// The legend of curve `curve` (1..5) of a sheet of `kind`: one entry in the
// diagram's frame, 3.0 inside its left edge and curve x 1.28 character sizes
// below its top; on the combined sheet one in each of its three frames.
// Nothing for a blank name.
void DrawSheetLegends(int kind, int curve, int lineType, float characterSize, int pen,
                      std::string_view name);
// The legend name of a file name: the part before the first '.', cut to 8
// bytes; blank when there is no '.'.
FixedText<kLegendNameBytes> LegendName(std::string_view fileName);

}  // namespace tonark
