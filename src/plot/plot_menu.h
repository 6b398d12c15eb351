// Main-menu item 8: the plot menu. Up to five curves of one kind are
// collected on a sheet, each usually from another data file loaded in
// between; each curve gets a legend entry with its file name and is
// recorded in the curve registry, so that the whole sheet can be drawn again
// on a pen plotter (plot/sheet.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "format/text.h"
#include "model/model_parameters.h"
#include "dataset/data_set.h"
#include "dataset/settings_record.h"
#include "plot/sheet.h"

namespace tonark {

struct PlotMenuState {
  // The sheet on the screen, as the dialogues built it.
  Sheet sheet;
  int outputDestination = 0;  // destination of the last plotter output; 0 = none yet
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

// Slot 1..5 of the plot menu's sheet, with the legend name of its file.
struct CurveReading {
  SheetCurve curve;
  FixedText<kLegendNameBytes> legendName;
};
CurveReading ReadCurve(int slot);

}  // namespace tonark
