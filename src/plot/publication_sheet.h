// The publication look of the sheet and of the development chart: drawn with
// cairo and pango (plotdev/publication_canvas.h) for files to print, publish
// or put in a notebook, beside the plotter's look that the plot menu and the
// plotter draw. Axes at nice steps around the data (or the ranges asked
// for), a grid at stops or tenths, round markers filled or open per curve,
// twelve colours and dash patterns, and a legend that stays on the page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/model_parameters.h"
#include "plot/development_chart.h"
#include "plotdev/publication_canvas.h"

namespace tonark {

// One data set on the sheet.
struct PublicationCurve {
  std::vector<double> exposures;  // relative exposures of the readings (not logarithms)
  std::vector<double> densities;
  ModelParameters parameters;     // computed
  double base = 0.0;              // base plus fog, for densities above fog
  std::string legend;             // UTF-8
};

enum class SheetGrid { kStops, kTenths, kNone };

struct ValueRange {
  double low = 0.0;
  double high = 0.0;
};

struct PublicationSheet {
  int kind = 1;  // characteristic (1), gradient (2) or residual (3) as in plot/axes.h
  std::vector<PublicationCurve> curves;
  std::optional<ValueRange> xRange;  // log E
  std::optional<ValueRange> yRange;
  SheetGrid grid = SheetGrid::kStops;
  std::string title;  // UTF-8; "" for none
  bool aboveFog = false;
  bool equalScales = true;  // one log E unit as long as one density unit (characteristic)
};

// The page of a paper size of the settings (1 A4 .. 5 B3), landscape, in mm.
struct PageSize {
  double width = 297.0;
  double height = 210.0;
};
PageSize LandscapePage(int paperSize);

// Nice axis steps: the step (1, 2 or 5 times a power of ten) that cuts the
// span into at most `intervals` parts, and the range widened to multiples of
// it.
double NiceStep(double span, int intervals);
// The range that holds [low, high] with a margin of 4 % of the span on each
// side, widened to whole steps; a range that holds only positive values
// (densities) starts at 0 when the margin would take it below 0.
ValueRange NiceRange(double low, double high, int intervals, bool nonNegative);
// A tick label: as many decimals as the step needs ("0.2", "1.5", "2").
std::string TickLabel(double value, double step);

// The colour, dash pattern (mm) and marker fill of curve `index` (0..):
// twelve distinct colours; the dashes and the fill change again with each
// round of twelve, so that no two curves look alike.
struct CurveLook {
  Rgb colour;
  std::vector<double> dashes;
  bool filledMarker = true;
};
CurveLook CurveLookOf(int index);

void DrawPublicationSheet(const PublicationSheet& sheet, PublicationCanvas& canvas,
                          PageSize page);

// Where DrawPublicationSheet puts the frame (mm from the page's upper left
// corner) and the ranges it shows.
struct PublicationFrame {
  double left = 0, top = 0, right = 0, bottom = 0;
  ValueRange x, y;
};
PublicationFrame PublicationSheetFrame(const PublicationSheet& sheet, PageSize page);

// The development chart: the points, the law, each target's line with its
// name and time; the title above, the caption wrapped inside the page.
void DrawPublicationDevelopmentChart(const DevelopmentChart& chart, const std::string& title,
                                     const std::string& contrastName,
                                     PublicationCanvas& canvas, PageSize page);

}  // namespace tonark
