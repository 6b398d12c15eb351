/*
 * Draws characteristic, gradient or residual curves, and a chart of contrast against development
 * time, as vector drawings in millimetres on a PublicationCanvas. LayOut turns each curve into
 * readings and a sampled model line in (log E, value) units, and derives the axis ranges from
 * these unless the sheet fixes them. It then places the frame under the title, and both
 * DrawPublicationSheet and PublicationSheetFrame go through it, so they agree on where the frame
 * is. Drawing runs in this order: title, axes, curve lines clipped to the frame, markers on top,
 * then a legend placed in the corner that hides the fewest drawn points. NiceStep, NiceRange and
 * TickLabel pick round steps and format numbers to the decimals of their step.
 */
#include "plot/publication_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "model/characteristic_model.h"
#include "model/development_law.h"

namespace tonark {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kGridColour{0.82, 0.82, 0.82};
constexpr Rgb kTextGrey{0.25, 0.25, 0.25};

constexpr double kTickLabelSize = 3.6;
constexpr double kAxisTitleSize = 4.2;
constexpr double kTitleSize = 5.6;
constexpr double kLegendSize = 3.6;
constexpr double kSmallestLegendSize = 2.4;
constexpr double kCurveWidth = 0.45;
constexpr double kFrameWidth = 0.3;
constexpr double kGridWidth = 0.15;
constexpr double kMarkerRadius = 1.1;
constexpr double kTickLength = 1.8;
constexpr int kModelSamples = 300;
// The most grid lines drawn along one axis; a finer grid is left out.
constexpr int kMostGridLines = 400;

// The plotting frame on the page (mm) and the ranges it shows.
struct Frame {
  double left = 0, top = 0, right = 0, bottom = 0;
  ValueRange x, y;
  // Linear map from value to page position. With left 26, right 276 and x from 0 to 3, the value
  // 1.5 lands at 151 mm.
  double X(double value) const { return left + (value - x.low) / (x.high - x.low) * (right - left); }
  // Page y grows downward, so the map is measured up from the bottom edge.
  double Y(double value) const { return bottom - (value - y.low) / (y.high - y.low) * (bottom - top); }
  PagePoint At(double vx, double vy) const { return {X(vx), Y(vy)}; }
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

// The margins around the frame: numbers and titles of the axes.
struct Margins {
  // Margins in millimetres. Room for a title is added above the top margin by PlaceFrame.
  double left = 26, right = 10, top = 12, bottom = 22;
};

TextStyle Style(double size, TextFont font = TextFont::kSans, Rgb colour = kBlack) {
  return TextStyle{size, font, colour};
}

// Values k * step within [low, high] (with a little slack for rounding).
std::vector<double> Multiples(const ValueRange& range, double step, int most) {
  std::vector<double> values;
  // A non-positive step, including the 0 that means no grid, or an empty range gives no values.
  if (!(step > 0) || !(range.high > range.low)) return values;
  const double slack = step * 1e-6;
  // Example: for the range 0 to 1 and step 0.3, first is 0 and last is 3, giving 0, 0.3, 0.6 and
  // 0.9. The slack keeps an end value that is off only by rounding.
  const double first = std::ceil((range.low - slack) / step);
  const double last = std::floor((range.high + slack) / step);
  // Too many lines gives an empty list, so the grid or tick set is dropped whole rather than cut
  // short.
  if (last - first > most) return values;
  for (double k = first; k <= last; k += 1) {
    const double v = k * step;
    // Snaps a rounding residue near zero to exactly 0, so the label does not come out as "-0" or a
    // tiny exponent.
    values.push_back(std::fabs(v) < slack ? 0.0 : v);
  }
  return values;
}

struct AxisSpec {
  ValueRange range;
  double step = 1;      // numbered ticks
  double gridStep = 0;  // 0: no grid
  std::string title;
};

// Grid, frame, ticks, numbers and axis titles.
void DrawAxes(PublicationCanvas& canvas, const Frame& f, const AxisSpec& xs, const AxisSpec& ys) {
  // The grid is drawn first so that the frame, ticks and numbers lie over it.
  const Stroke grid{kGridColour, kGridWidth, {}};
  for (double v : Multiples(f.x, xs.gridStep, kMostGridLines)) {
    const PagePoint line[] = {{f.X(v), f.top}, {f.X(v), f.bottom}};
    canvas.Polyline(line, grid);
  }
  for (double v : Multiples(f.y, ys.gridStep, kMostGridLines)) {
    const PagePoint line[] = {{f.left, f.Y(v)}, {f.right, f.Y(v)}};
    canvas.Polyline(line, grid);
  }
  const Stroke frame{kBlack, kFrameWidth, {}};
  const PagePoint box[] = {{f.left, f.top}, {f.right, f.top}, {f.right, f.bottom},
                           {f.left, f.bottom}, {f.left, f.top}};
  canvas.Polyline(box, frame);
  const TextStyle numbers = Style(kTickLabelSize);
  for (double v : Multiples(f.x, xs.step, kMostGridLines)) {
    const PagePoint tick[] = {{f.X(v), f.bottom}, {f.X(v), f.bottom + kTickLength}};
    canvas.Polyline(tick, frame);
    canvas.Text(TickLabel(v, xs.step), {f.X(v), f.bottom + kTickLength + kTickLabelSize * 1.05},
                numbers, TextAnchor::kMiddle);
  }
  // Tracks the widest y number, so the rotated y title sits just clear of the numbers whatever
  // their width.
  double widest = 0;
  for (double v : Multiples(f.y, ys.step, kMostGridLines)) {
    const PagePoint tick[] = {{f.left - kTickLength, f.Y(v)}, {f.left, f.Y(v)}};
    canvas.Polyline(tick, frame);
    const std::string label = TickLabel(v, ys.step);
    widest = std::max(widest, TextWidth(label, numbers));
    canvas.Text(label, {f.left - kTickLength - 1.0, f.Y(v) + kTickLabelSize * 0.36}, numbers,
                TextAnchor::kEnd);
  }
  const TextStyle titles = Style(kAxisTitleSize);
  canvas.Text(xs.title, {(f.left + f.right) / 2, f.bottom + kTickLength + kTickLabelSize * 2.2 +
                                                     kAxisTitleSize},
              titles, TextAnchor::kMiddle);
  // Rotated 90 degrees, centred beside the frame's vertical middle.
  canvas.Text(ys.title, {f.left - kTickLength - 2.5 - widest - kAxisTitleSize * 0.3,
                         (f.top + f.bottom) / 2},
              titles, TextAnchor::kMiddle, 90);
}

double LogOf(double exposure) { return std::log10(exposure); }

// One curve's values on the sheet: the readings and the model line.
struct CurveValues {
  std::vector<PagePoint> points;  // (log E, y)
  std::vector<PagePoint> line;
};

CurveValues ValuesOf(const PublicationCurve& c, int kind, bool aboveFog, ValueRange xFallback) {
  CurveValues v;
  // With aboveFog, the readings and model densities are lowered by the curve's base value.
  const double shift = aboveFog ? c.base : 0.0;
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  const std::size_t n = std::min(c.exposures.size(), c.densities.size());
  for (std::size_t k = 0; k < n; ++k) {
    // Exposures that are zero, negative or NaN have no logarithm and are skipped, for both the
    // extent and the readings.
    if (!(c.exposures[k] > 0)) continue;
    const double x = LogOf(c.exposures[k]);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    if (kind == 2) continue;  // the gradient has no readings
    const double model = ModelDensity(c.exposures[k], c.parameters);
    // Kind 3 plots measured minus model density; the other kinds plot the density less the shift.
    const double y = kind == 3 ? c.densities[k] - model : c.densities[k] - shift;
    if (std::isfinite(y)) v.points.push_back({x, y});
  }
  // With no positive exposure or only one, the model line is sampled over the fallback range
  // instead.
  if (!(hi > lo)) {
    lo = xFallback.low;
    hi = xFallback.high;
  }
  // A residual curve's line joins its own points in reading order; no model line is sampled.
  if (kind == 3) {
    v.line = v.points;
    return v;
  }
  // Without computed parameters, a curve has readings but no line.
  if (!c.parameters.Computed()) return v;
  // kModelSamples + 1 evenly spaced samples from lo to hi inclusive. Non-finite results are left
  // out, which can split nothing but simply shortens the line.
  for (int s = 0; s <= kModelSamples; ++s) {
    const double x = lo + (hi - lo) * s / kModelSamples;
    const DensityAndGradient dg = ModelDensityAndGradient(c.parameters, std::pow(10.0, x));
    const double y = kind == 2 ? dg.gradient : dg.density - shift;
    if (std::isfinite(y)) v.line.push_back({x, y});
  }
  return v;
}

// The first finite value replaces the starting range, so the starting range survives only when no
// finite value arrives.
void Extend(ValueRange& r, bool& any, double v) {
  if (!std::isfinite(v)) return;
  if (!any) {
    r = {v, v};
    any = true;
  }
  r.low = std::min(r.low, v);
  r.high = std::max(r.high, v);
}

// A range with room: a single value gets one unit around it.
ValueRange Opened(ValueRange r, double minimumSpan) {
  if (r.high - r.low < minimumSpan) {
    const double mid = (r.low + r.high) / 2;
    r = {mid - minimumSpan / 2, mid + minimumSpan / 2};
  }
  return r;
}

void DrawMarker(PublicationCanvas& canvas, PagePoint at, const CurveLook& look, double radius) {
  // Open markers are filled white, so the line beneath them does not show through.
  canvas.Circle(at, radius, Stroke{look.colour, 0.3, {}},
                look.filledMarker ? std::optional<Rgb>(look.colour) : std::optional<Rgb>(kWhite));
}

struct LegendEntry {
  std::string text;
  CurveLook look;
  bool marker = true;
  bool line = true;
};

// The legend in a box in the corner of the frame that hides the fewest of
// the drawn points (page positions), the upper left first; a long one
// shrinks its text and takes more columns, so that it stays inside the
// frame.
void DrawLegend(PublicationCanvas& canvas, const Frame& f, const std::vector<LegendEntry>& entries,
                const std::vector<PagePoint>& drawn) {
  if (entries.empty()) return;
  const double inset = 3.0;
  const double availableHeight = f.Height() - 2 * inset;
  const double availableWidth = f.Width() - 2 * inset;
  double size = kLegendSize;
  int columns = 1;
  double sample = 0, row = 0, pad = 0, columnWidth = 0;
  int rows = 0;
  // Starts at the largest text in one column. If the legend is too tall and a further column fits
  // the width, a column is added. Otherwise the text shrinks by 10% and the layout goes back to
  // one column: 3.6, 3.24, 2.916, 2.6244, then the floor 2.4.
  for (;;) {
    sample = size * 3.0;
    row = size * 1.55;
    pad = size * 0.6;
    double widest = 0;
    for (const LegendEntry& e : entries) widest = std::max(widest, TextWidth(e.text, Style(size)));
    columnWidth = sample + size * 0.8 + widest + pad;
    // Rows are the entry count divided by the columns, rounded up: 5 entries in 2 columns take 3
    // rows.
    rows = static_cast<int>((entries.size() + columns - 1) / columns);
    const bool fitsHigh = rows * row + pad <= availableHeight;
    const bool fitsWide = columns * columnWidth + pad <= availableWidth;
    if (fitsHigh && fitsWide) break;
    if (!fitsHigh && (columns + 1) * columnWidth + pad <= availableWidth) {
      ++columns;
    } else if (size > kSmallestLegendSize) {
      size = std::max(kSmallestLegendSize, size * 0.9);
      columns = 1;
    } else {
      // As small as it gets: the columns that fit, the rows that follow.
      columns = std::max(1, static_cast<int>((availableWidth - pad) / columnWidth));
      rows = static_cast<int>((entries.size() + columns - 1) / columns);
      // At the smallest text, rows are squeezed so the box still fits the frame's height.
      row = std::min(row, (availableHeight - pad) / std::max(rows, 1));
      break;
    }
  }
  const double boxWidth = columns * columnWidth + pad;
  const double boxHeight = rows * row + pad;
  // Candidate corners in this order: upper left, lower right, upper right, lower left. On equal
  // counts the earlier corner wins, because the comparison below is strict.
  const PagePoint corners[] = {{f.left + inset, f.top + inset},
                               {f.right - inset - boxWidth, f.bottom - inset - boxHeight},
                               {f.right - inset - boxWidth, f.top + inset},
                               {f.left + inset, f.bottom - inset - boxHeight}};
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  PagePoint chosen = corners[0];
  for (const PagePoint& c : corners) {
    const std::size_t hidden = static_cast<std::size_t>(
        std::count_if(drawn.begin(), drawn.end(), [&](const PagePoint& p) {
          // A point within 1 mm of the box counts as hidden.
          return p.x >= c.x - 1 && p.x <= c.x + boxWidth + 1 && p.y >= c.y - 1 &&
                 p.y <= c.y + boxHeight + 1;
        }));
    if (hidden < fewest) {
      fewest = hidden;
      chosen = c;
    }
  }
  const double x0 = chosen.x;
  const double y0 = chosen.y;
  canvas.FillRectangle(x0, y0, boxWidth, boxHeight, kWhite,
                       Stroke{Rgb{0.6, 0.6, 0.6}, 0.2, {}});
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const LegendEntry& e = entries[k];
    // Entries fill a column top to bottom before the next column starts.
    const int column = static_cast<int>(k) / rows;
    const int line = static_cast<int>(k) % rows;
    const double x = x0 + pad + column * columnWidth;
    const double middle = y0 + pad / 2 + row * (line + 0.5);
    if (e.line) {
      const PagePoint s[] = {{x, middle}, {x + sample, middle}};
      canvas.Polyline(s, Stroke{e.look.colour, kCurveWidth, e.look.dashes});
    }
    // The marker is capped at 0.3 of the text size, so it does not outgrow small legend text.
    if (e.marker) DrawMarker(canvas, {x + sample / 2, middle}, e.look, std::min(kMarkerRadius, size * 0.3));
    canvas.Text(e.text, {x + sample + size * 0.8, middle + size * 0.36}, Style(size),
                TextAnchor::kStart);
  }
}

// The frame in the page's room: all of it, or for equal scales the largest
// frame with one unit of x as long as one of y, centred.
Frame PlaceFrame(PageSize page, const Margins& m, double titleRoom, ValueRange x, ValueRange y,
                 bool equalScales) {
  Frame f;
  f.left = m.left;
  f.right = page.width - m.right;
  f.top = m.top + titleRoom;
  f.bottom = page.height - m.bottom;
  f.x = x;
  f.y = y;
  // For equal scales the bottom edge and horizontal centre are kept, and the top moves down.
  // Example: a frame of 261 × 176 mm with x spanning 3 and y spanning 2 gives a scale of min(87,
  // 88) = 87, so the frame becomes 261 × 174.
  if (equalScales) {
    const double scale = std::min(f.Width() / (x.high - x.low), f.Height() / (y.high - y.low));
    const double width = scale * (x.high - x.low);
    const double height = scale * (y.high - y.low);
    const double cx = (f.left + f.right) / 2;
    f.left = cx - width / 2;
    f.right = cx + width / 2;
    f.top = f.bottom - height;
  }
  return f;
}

std::vector<PagePoint> OnPage(const Frame& f, const std::vector<PagePoint>& values) {
  std::vector<PagePoint> points;
  points.reserve(values.size());
  for (const PagePoint& v : values) points.push_back(f.At(v.x, v.y));
  return points;
}

// The title in lines that fit between the margins.
std::vector<std::string> TitleLines(const std::string& title, PageSize page) {
  if (title.empty()) return {};
  const Margins m;
  return WrapText(title, Style(kTitleSize, TextFont::kSansBold), page.width - m.left - m.right);
}

double TitleRoom(const std::string& title, PageSize page) {
  const std::size_t lines = TitleLines(title, page).size();
  // Example: one title line takes 5.6 × (0.55 + 1.25) = 10.08 mm above the frame; no title takes
  // none.
  return lines == 0 ? 0.0 : kTitleSize * (0.55 + 1.25 * static_cast<double>(lines));
}

void DrawTitle(PublicationCanvas& canvas, PageSize page, const Margins& m, const std::string& title) {
  const std::vector<std::string> lines = TitleLines(title, page);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Baselines step down by 1.25 times the title size, from one title size below the top margin.
    canvas.Text(lines[k], {page.width / 2, m.top + kTitleSize * (1 + 1.25 * static_cast<double>(k))},
                Style(kTitleSize, TextFont::kSansBold), TextAnchor::kMiddle);
  }
}

}  // namespace

PageSize LandscapePage(int paperSize) {
  // Landscape width and height in millimetres for each paper code; any other code gets 297 × 210.
  switch (paperSize) {
    case 2: return {420, 297};
    case 3: return {257, 182};
    case 4: return {364, 257};
    case 5: return {515, 364};
    default: return {297, 210};
  }
}

double NiceStep(double span, int intervals) {
  if (!(span > 0) || intervals < 1) return 1.0;
  const double raw = span / intervals;
  // Example: span 2.4 over 8 intervals gives raw 0.3 and power 0.1. Steps 0.1 and 0.2 are too
  // small, so 0.5 is returned. The tolerance lets a raw value that is already round be taken as it
  // is.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw * (1 - 1e-9)) return m * power;
  }
  return 10 * power;
}

ValueRange NiceRange(double low, double high, int intervals, bool nonNegative) {
  // Widens the data by 4% at each end.
  const double margin = (high - low) * 0.04;
  double lo = low - margin;
  const double hi = high + margin;
  // Keeps non-negative data from getting a negative lower end from the margin alone.
  if (nonNegative && low >= 0 && lo < 0) lo = 0;
  // The ends on a finer step than the ticks': the data keep the page.
  const double step = NiceStep(hi - lo, intervals * 3);
  // Example: low 0.2 and high 2.2 with 8 intervals give 0.12 to 2.28, the finer step 0.1, and the
  // range 0.1 to 2.3.
  return {std::floor(lo / step + 1e-9) * step, std::ceil(hi / step - 1e-9) * step};
}

std::string TickLabel(double value, double step) {
  int decimals = 0;
  // Decimals are the fewest, up to 6, that make the step a whole number after scaling: step 0.25
  // gives 2, so 1.5 prints as "1.50".
  while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) -
                                   std::round(step * std::pow(10.0, decimals))) > 1e-6) {
    ++decimals;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  // Drops the sign from a negative value that printed as zero, such as "-0.00".
  if (s.starts_with("-") && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

CurveLook CurveLookOf(int index) {
  static const Rgb kColours[12] = {
      {0.122, 0.369, 0.706}, {0.843, 0.188, 0.153}, {0.173, 0.580, 0.173},
      {0.929, 0.490, 0.059}, {0.459, 0.306, 0.698}, {0.000, 0.000, 0.000},
      {0.090, 0.675, 0.745}, {0.549, 0.337, 0.294}, {0.839, 0.380, 0.690},
      {0.537, 0.580, 0.094}, {0.188, 0.196, 0.502}, {0.600, 0.600, 0.600},
  };
  static const std::vector<double> kDashes[6] = {
      {}, {4.0, 1.6}, {1.2, 1.2}, {4.0, 1.4, 0.8, 1.4}, {7.0, 2.0}, {2.4, 1.2, 0.8, 1.2, 0.8, 1.2}};
  // Negative indices take the first look.
  const int i = std::max(index, 0);
  const int round = i / 12;
  CurveLook look;
  look.colour = kColours[i % 12];
  // Each time the 12 colours start again, the dash and fill patterns shift by one. Index 0 is
  // solid and filled; index 12 has the same colour but the second dash pattern and an open marker.
  look.dashes = kDashes[(i + round) % 6];
  look.filledMarker = ((i + round) % 2) == 0;
  return look;
}

namespace {

// The sheet's values and where they go on the page.
struct SheetLayout {
  int kind = 1;
  std::vector<CurveValues> values;
  Frame frame;
};

SheetLayout LayOut(const PublicationSheet& sheet, PageSize page) {
  SheetLayout layout;
  // A kind outside 1 to 3 is drawn as kind 1.
  const int kind = sheet.kind >= 1 && sheet.kind <= 3 ? sheet.kind : 1;
  layout.kind = kind;
  // The data's extent.
  ValueRange xData{0, 3};
  bool anyX = false;
  for (const PublicationCurve& c : sheet.curves) {
    for (double e : c.exposures) {
      if (e > 0) Extend(xData, anyX, LogOf(e));
    }
  }
  const ValueRange xFallback = sheet.xRange ? *sheet.xRange : ValueRange{0, 3};
  ValueRange yData{0, 1};
  bool anyY = false;
  for (const PublicationCurve& c : sheet.curves) {
    // Each model line is sampled over the exposure extent of all curves together, so every line
    // spans the same x.
    layout.values.push_back(ValuesOf(c, kind, sheet.aboveFog, anyX ? xData : xFallback));
    for (const PagePoint& p : layout.values.back().points) Extend(yData, anyY, p.y);
    for (const PagePoint& p : layout.values.back().line) Extend(yData, anyY, p.y);
  }
  // A residual range always includes zero, so the zero line is in view.
  if (kind == 3) Extend(yData, anyY, 0.0);
  const ValueRange xOpen = Opened(xData, 0.5);
  const ValueRange yOpen = Opened(yData, kind == 3 ? 0.02 : 0.5);
  // A range fixed by the sheet is used as it is, in place of the computed one.
  const ValueRange x = sheet.xRange ? *sheet.xRange : NiceRange(xOpen.low, xOpen.high, 8, false);
  const ValueRange y =
      sheet.yRange ? *sheet.yRange : NiceRange(yOpen.low, yOpen.high, 8, kind != 3);
  layout.frame = PlaceFrame(page, Margins{}, TitleRoom(sheet.title, page), x, y,
                            kind == 1 && sheet.equalScales);
  return layout;
}

}  // namespace

PublicationFrame PublicationSheetFrame(const PublicationSheet& sheet, PageSize page) {
  const Frame f = LayOut(sheet, page).frame;
  return {f.left, f.top, f.right, f.bottom, f.x, f.y};
}

void DrawPublicationSheet(const PublicationSheet& sheet, PublicationCanvas& canvas,
                          PageSize page) {
  const SheetLayout layout = LayOut(sheet, page);
  const int kind = layout.kind;
  const std::vector<CurveValues>& values = layout.values;
  const Frame& f = layout.frame;
  const ValueRange x = f.x;
  const ValueRange y = f.y;
  const Margins m;
  // Ticks about every 20 mm; the grid at stops (0.3 log E, 0.1 density) or tenths.
  AxisSpec xs, ys;
  xs.range = x;
  ys.range = y;
  xs.step = NiceStep(x.high - x.low, std::max(2, static_cast<int>(f.Width() / 20)));
  // Vertical numbers are about every 16 mm. Each axis gets at least 2 intervals: a 250 mm wide
  // frame asks for 12.
  ys.step = NiceStep(y.high - y.low, std::max(2, static_cast<int>(f.Height() / 16)));
  switch (sheet.grid) {
    case SheetGrid::kStops:
      xs.gridStep = 0.3;
      // For gradient and residual sheets, the y grid falls at half the numbered step.
      ys.gridStep = kind == 1 ? 0.1 : ys.step / 2;
      break;
    case SheetGrid::kTenths:
      xs.gridStep = 0.1;
      ys.gridStep = kind == 1 ? 0.1 : ys.step / 2;
      break;
    case SheetGrid::kNone:
      break;
  }
  xs.title = "log E (relative exposure)";
  ys.title = kind == 2   ? "Gradient dD / d log E"
             : kind == 3 ? "Residual density (measured \u2212 model)"
             : sheet.aboveFog ? "Density above base + fog"
                              : "Density";
  DrawTitle(canvas, page, m, sheet.title);
  DrawAxes(canvas, f, xs, ys);
  // Lines are clipped to the frame, so curves reaching outside a fixed range do not cross the
  // margins.
  canvas.Clip(f.left, f.top, f.Width(), f.Height());
  if (kind != 1) {
    const PagePoint zero[] = {f.At(x.low, 0), f.At(x.high, 0)};
    // A zero line is drawn for gradient and residual sheets, only when zero lies strictly inside
    // the y range.
    if (y.low < 0 && y.high > 0) canvas.Polyline(zero, Stroke{kTextGrey, kFrameWidth, {}});
  }
  std::vector<LegendEntry> entries;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const CurveLook look = CurveLookOf(static_cast<int>(k));
    const Stroke line{look.colour, kind == 3 ? kCurveWidth * 0.6 : kCurveWidth, look.dashes};
    canvas.Polyline(OnPage(f, values[k].line), line);
    // Gradient entries show no marker, since gradient curves have no readings.
    entries.push_back({sheet.curves[k].legend, look, kind != 2, true});
  }
  // The readings above every line.
  for (std::size_t k = 0; k < values.size(); ++k) {
    const CurveLook look = CurveLookOf(static_cast<int>(k));
    for (const PagePoint& p : values[k].points) DrawMarker(canvas, f.At(p.x, p.y), look, kMarkerRadius);
  }
  canvas.Unclip();
  // Page positions of every reading and line sample, which the legend uses to choose its corner.
  std::vector<PagePoint> drawn;
  for (const CurveValues& v : values) {
    for (const PagePoint& p : v.points) drawn.push_back(f.At(p.x, p.y));
    for (const PagePoint& p : v.line) drawn.push_back(f.At(p.x, p.y));
  }
  DrawLegend(canvas, f, entries, drawn);
}

void DrawPublicationDevelopmentChart(const DevelopmentChart& chart, const std::string& title,
                                     const std::string& contrastName,
                                     PublicationCanvas& canvas, PageSize page) {
  Margins m;
  const std::string heading = title.empty() ? "Development: " + contrastName + " over time" : title;
  // The caption under the title, wrapped to the page.
  const TextStyle captionStyle = Style(kLegendSize, TextFont::kSans, kTextGrey);
  std::vector<std::string> caption;
  for (const std::string& line : chart.caption) {
    // A caption line equal to a given title is skipped so the title is not printed twice.
    if (!title.empty() && line == title) continue;
    for (std::string& part : WrapText(line, captionStyle, page.width - m.left - m.right)) {
      caption.push_back(std::move(part));
    }
  }
  const double captionTop = m.top + TitleRoom(heading, page);
  // Each caption line takes 1.45 text sizes, plus 3 mm before the frame.
  const double captionRoom = caption.size() * kLegendSize * 1.45 + 3;
  DrawTitle(canvas, page, m, heading);
  for (std::size_t k = 0; k < caption.size(); ++k) {
    canvas.Text(caption[k], {m.left, captionTop + kLegendSize * (1.0 + 1.45 * k)}, captionStyle,
                TextAnchor::kStart);
  }
  const DevelopmentChartRange range = ChartRangeOf(chart);
  // Both axes start at zero; ChartRangeOf supplies the upper ends and the steps.
  const ValueRange x{0, range.minutes};
  const ValueRange y{0, range.contrast};
  Frame f = PlaceFrame(page, m, TitleRoom(heading, page) + captionRoom, x, y, false);
  AxisSpec xs{x, range.minuteStep, range.minuteStep / 2, "Development time (min)"};
  AxisSpec ys{y, range.contrastStep, range.contrastStep / 2, contrastName};
  DrawAxes(canvas, f, xs, ys);
  canvas.Clip(f.left, f.top, f.Width(), f.Height());
  // Each target: a dashed line across at its contrast to the law and down
  // to its time, named with its time just under the line, right of the
  // corner (under a rising law), on white so that crossing lines do not
  // hide it.
  const CurveLook look = CurveLookOf(0);
  const CurveLook targetLook = CurveLookOf(1);
  const TextStyle targetText = Style(kTickLabelSize * 0.95, TextFont::kSans, targetLook.colour);
  std::vector<std::pair<PagePoint, std::string>> labels;
  for (const DevelopmentChartTarget& t : chart.targets) {
    const double minutes = t.point.seconds / 60;
    const PagePoint corner = f.At(minutes, t.point.contrast);
    // Runs from the left edge across to the target point, then down to the bottom edge.
    const PagePoint line[] = {{f.left, corner.y}, corner, {corner.x, f.bottom}};
    canvas.Polyline(line, Stroke{targetLook.colour, kFrameWidth, {2.0, 1.2}});
    char time[32];
    std::snprintf(time, sizeof time, "%.1f min", minutes);
    labels.push_back({corner, t.label + ": " + time});
  }
  for (const auto& [corner, text] : labels) {
    const double width = TextWidth(text, targetText);
    // A label that would run past the frame is pulled left to end 1 mm inside the right edge.
    const double x = std::min(corner.x + 1.2, f.right - width - 1.0);
    canvas.FillRectangle(x - 0.4, corner.y + 0.6, width + 0.8, targetText.size * 1.2, kWhite,
                         std::nullopt);
    canvas.Text(text, {x, corner.y + 0.6 + targetText.size * 0.95}, targetText,
                TextAnchor::kStart);
  }
  if (chart.law.fitted) {
    std::vector<PagePoint> line;
    // Samples start one step after zero minutes and end at the axis maximum.
    for (int s = 1; s <= kModelSamples; ++s) {
      const double minutes = x.high * s / kModelSamples;
      const double g = LawContrast(chart.law, minutes * 60);
      if (std::isfinite(g)) line.push_back(f.At(minutes, g));
    }
    canvas.Polyline(line, Stroke{look.colour, kCurveWidth, {}});
  }
  for (const DevelopmentPoint& p : chart.points) {
    DrawMarker(canvas, f.At(p.seconds / 60, p.contrast), look, kMarkerRadius);
  }
  canvas.Unclip();
  std::vector<LegendEntry> entries{{"measured " + contrastName, look, true, false},
                                   {"fitted law", look, false, true}};
  // The targets entry uses the same dash pattern as the target lines.
  if (!chart.targets.empty()) entries.push_back({"targets", CurveLook{targetLook.colour, {2.0, 1.2}, true}, false, true});
  std::vector<PagePoint> drawn;
  for (const DevelopmentPoint& p : chart.points) drawn.push_back(f.At(p.seconds / 60, p.contrast));
  // Label corners are counted too, so the legend avoids the target labels.
  for (const auto& [corner, text] : labels) drawn.push_back(corner);
  if (chart.law.fitted) {
    for (int s = 1; s <= kModelSamples; ++s) {
      const double minutes = x.high * s / kModelSamples;
      drawn.push_back(f.At(minutes, LawContrast(chart.law, minutes * 60)));
    }
  }
  DrawLegend(canvas, f, entries, drawn);
}

}  // namespace tonark
