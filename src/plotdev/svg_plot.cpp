/*
 * Turns HP-GL plotter output into an SVG document. PlotterSvg's drawing methods receive lines,
 * dots and circles with their style, called back from its Reader base while Take parses the bytes.
 * Consecutive strokes of one style and input window are grouped into path elements, and Document
 * then writes them with the page's y flipped and each window used as a clip path. SvgOfPlotterJob
 * does this for one job's bytes. BeginSvgPage, AppendSvgPageLine and EndSvgPage gather in the plot
 * state the command lines sent to the SVG page device, switching the device to the SVG page and
 * back to the screen, and turn those lines into a page.
 */
#include "plotdev/svg_plot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "format/text.h"
#include "platform/ports/printer_stream.h"
#include "plotdev/plot_device.h"
#include "plotdev/plotter_form.h"

namespace tonark {
namespace {

// A coordinate as few characters as it takes: plotter units are whole
// numbers, relative moves may not be.
std::string Number(double v) {
  char text[32];
  // Values within 1e-6 of a whole number are written without decimals, so 12.0000004 becomes "12".
  // Adding 0.0 turns -0 into 0, so "-0" is never written.
  if (std::fabs(v - std::round(v)) < 1e-6) {
    std::snprintf(text, sizeof text, "%.0f", std::round(v) + 0.0);
  } else {
    // Other values keep two decimals with trailing zeros and a bare point dropped: 2.10 becomes
    // "2.1" and 3.456 becomes "3.46".
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  return text;
}


}  // namespace

// windows_ starts with the paper's window, so index 0 is the whole paper that Reader is given as
// its starting window.
PlotterSvg::PlotterSvg(const DeviceRect& paper)
    : Reader(hpgl::Window{static_cast<double>(paper.x1), static_cast<double>(paper.y1),
                          static_cast<double>(paper.x2), static_cast<double>(paper.y2)}),
      paper_(paper) {
  windows_.push_back(Paper());
}

// The stroke's pen, pattern and length together with the current window's index, so a change of
// window also starts a new element.
PlotterSvg::Style PlotterSvg::StyleOf(const hpgl::Style& style) const {
  return Style{style.pen, style.pattern, style.length, window_};
}

// Returns the open run if there is one. Otherwise it starts a run at `at`: in the last element
// when that is a path of the same style, else in a new element. A circle in between forces a new
// element, which keeps the drawing order.
std::vector<PlotterSvg::Point>& PlotterSvg::OpenRun(Point at, const hpgl::Style& style) {
  if (!runOpen_) {
    const Style s = StyleOf(style);
    if (elements_.empty() || elements_.back().circle || !(elements_.back().style == s)) {
      elements_.push_back(Element{s, {}, false, {}, 0});
    }
    elements_.back().runs.push_back({at});
    runOpen_ = true;
  }
  return elements_.back().runs.back();
}

void PlotterSvg::Line(Point from, Point to, const hpgl::Style& style) {
  // from counts only when a run is opened; in an open run the line continues from the run's last
  // point.
  OpenRun(from, style).push_back(to);
}

// A dot opens a run of one point, which Document draws as a zero-length segment.
void PlotterSvg::Dot(Point at, const hpgl::Style& style) { OpenRun(at, style); }

void PlotterSvg::Circle(Point centre, double radius, const hpgl::Style& style) {
  // A circle is an element of its own, placed after whatever came before.
  elements_.push_back(Element{StyleOf(style), {}, true, centre, radius});
}

// Reuses the index of an equal window seen before, else appends the window. The windows paper, A,
// paper give indices 0, 1, 0, so each distinct window gets one clip path.
void PlotterSvg::WindowSet(const hpgl::Window& window) {
  const auto known = std::find(windows_.begin(), windows_.end(), window);
  window_ = static_cast<int>(known - windows_.begin());
  if (known == windows_.end()) windows_.push_back(window);
}

// The dash pattern's fractions are scaled by the pattern length, taken as a percentage of the
// paper's diagonal, and rounded to 0.1 unit. With a diagonal of 10000 units and length 4, the
// pattern is 400 units long, so a fraction of 0.25 gives 100.
std::string PlotterSvg::StyleAttributes(const Style& style) const {
  std::string a = "stroke=\"" + PenColourOnPaper(style.pen) + "\"";
  const std::vector<double> fractions = LinePatternFractions(style.pattern);
  if (!fractions.empty()) {
    const double diagonal = std::hypot(static_cast<double>(paper_.x2 - paper_.x1),
                                       static_cast<double>(paper_.y2 - paper_.y1));
    const double length = style.length / 100.0 * diagonal;
    a += " stroke-dasharray=\"";
    for (std::size_t k = 0; k < fractions.size(); ++k) {
      if (k > 0) a += ' ';
      a += Number(std::round(fractions[k] * length * 10.0) / 10.0);
    }
    a += '"';
  }
  return a;
}

std::string PlotterSvg::Document() const {
  const double width = paper_.x2 - paper_.x1;
  const double height = paper_.y2 - paper_.y1;
  // The page's y runs downwards: y on paper becomes (y1 + y2) - y.
  const double flip = static_cast<double>(paper_.y1) + paper_.y2;
  const auto X = [](double x) { return Number(x); };
  const auto Y = [&](double y) { return Number(flip - y); };

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // Width and height are given in mm, converted from plotter units. The viewBox is in plotter
  // units, so the paths use them directly, and the flip maps y1..y2 onto y2..y1 inside the box.
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         Number(width / kPlotterUnitsPerMm) + "mm\" height=\"" +
         Number(height / kPlotterUnitsPerMm) + "mm\" viewBox=\"" + Number(paper_.x1) + " " +
         Number(paper_.y1) + " " + Number(width) + " " + Number(height) + "\">\n";
  svg += "<rect x=\"" + Number(paper_.x1) + "\" y=\"" + Number(paper_.y1) + "\" width=\"" +
         Number(width) + "\" height=\"" + Number(height) + "\" fill=\"#ffffff\"/>\n";

  // The windows in use. The plotter clips the pen's path, so the ink
  // reaches half a pen width beyond the window.
  std::vector<bool> used(windows_.size(), false);
  // Marks each window that some element uses; only those get clip paths.
  for (const Element& e : elements_) used[static_cast<std::size_t>(e.style.window)] = true;
  svg += "<defs>\n";
  const double half = kSvgPenWidth / 2.0;
  for (std::size_t k = 0; k < windows_.size(); ++k) {
    if (!used[k]) continue;
    const hpgl::Window& w = windows_[k];
    // After the flip, the window's top edge y2 becomes the rectangle's top, and half a pen width
    // is added on each side.
    svg += "<clipPath id=\"w" + std::to_string(k) + "\"><rect x=\"" + X(w.x1 - half) +
           "\" y=\"" + Y(w.y2 + half) + "\" width=\"" + Number(w.x2 - w.x1 + 2 * half) +
           "\" height=\"" + Number(w.y2 - w.y1 + 2 * half) + "\"/></clipPath>\n";
  }
  svg += "</defs>\n";

  svg += "<g fill=\"none\" stroke-width=\"" + std::to_string(kSvgPenWidth) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  int window = -1;
  for (const Element& e : elements_) {
    // Consecutive elements of one window share one clip group; a change of window closes the last
    // group and opens another.
    if (e.style.window != window) {
      if (window >= 0) svg += "</g>\n";
      window = e.style.window;
      svg += "<g clip-path=\"url(#w" + std::to_string(window) + ")\">\n";
    }
    if (e.circle) {
      svg += "<circle " + StyleAttributes(e.style) + " cx=\"" + X(e.centre.x) + "\" cy=\"" +
             Y(e.centre.y) + "\" r=\"" + Number(e.radius) + "\"/>\n";
      continue;
    }
    svg += "<path " + StyleAttributes(e.style) + " d=\"";
    for (const std::vector<Point>& run : e.runs) {
      // Writes "M x y L" and then the points. A one-point run repeats its point so the L has a
      // target, and the round caps draw it as a dot.
      svg += "M" + X(run.front().x) + " " + Y(run.front().y) + "L";
      // A run of one point is the dot the pen leaves where it was lowered.
      for (std::size_t k = run.size() == 1 ? 0 : 1; k < run.size(); ++k) {
        // Puts a blank between points, but none straight after the "L".
        if (svg.back() != 'L') svg += ' ';
        svg += X(run[k].x) + " " + Y(run[k].y);
      }
    }
    svg += "\"/>\n";
  }
  if (window >= 0) svg += "</g>\n";
  svg += "</g>\n</svg>\n";
  return svg;
}

std::string SvgOfPlotterJob(std::string_view hpgl, const DeviceRect& paper) {
  PlotterSvg plotter(paper);
  // Take parses the bytes and calls back Line, Dot, Circle and WindowSet.
  plotter.Take(hpgl);
  // Bytes after the last terminator still count as an instruction.
  plotter.Flush();
  return plotter.Document();
}

// Initialises the plot state and empties the collected lines before routing output to the SVG page
// device.
void BeginSvgPage() {
  EnsurePlotInitialised();
  Plot().svgPageLines.clear();
  SelectPlotDevice(kPlotSvgPage);
}

// Moves the collected lines into page.hpgl and clears them in the state. It converts them with
// plotterArea as the paper and returns output to the screen.
SvgPage EndSvgPage() {
  PlotState& s = Plot();
  SvgPage page;
  page.hpgl = std::move(s.svgPageLines);
  s.svgPageLines.clear();
  page.svg = SvgOfPlotterJob(page.hpgl, s.plotterArea);
  SelectPlotDevice(kPlotScreen);
  return page;
}

void AppendSvgPageLine(std::string_view line) {
  std::string& lines = Plot().svgPageLines;
  // Each line is cut to its TrimmedLength and ended by a CR, as each line is sent to the plotter
  // sinks.
  AppendPrinterStream(lines, line.substr(0, static_cast<std::size_t>(TrimmedLength(line))));
  lines.push_back('\r');
}

}  // namespace tonark
