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

constexpr int kPens = 7;
constexpr double kDefaultPatternLength = 4.0;  // per cent of the diagonal

// The white-paper screen's pens 1..7 (plot layer palette entries 0 and
// 9..14, 4-bit intensities widened to 8 bits).
constexpr const char* kPenColours[kPens] = {"#000000", "#0000cc", "#cc0000", "#cc00cc",
                                            "#00bb00", "#00bbbb", "#bbbb00"};

// A coordinate as few characters as it takes: plotter units are whole
// numbers, relative moves may not be.
std::string Number(double v) {
  char text[32];
  if (std::fabs(v - std::round(v)) < 1e-6) {
    std::snprintf(text, sizeof text, "%.0f", std::round(v) + 0.0);
  } else {
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  return text;
}

// Larger parameters are refused: no plotter reaches them, and sums of them
// stay finite.
constexpr double kLargestParameter = 1e9;

// The parameters of one instruction; false when one is not a number.
bool Parameters(std::string_view text, std::vector<double>& values) {
  std::string s(text);
  for (char& c : s) {
    if (c == ',') c = ' ';
  }
  const char* p = s.c_str();
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') return true;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p || !(std::fabs(v) <= kLargestParameter)) return false;
    values.push_back(v);
    p = end;
  }
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string PenColourOnPaper(int pen) {
  if (pen < 1) pen = 1;
  if (pen > kPens) pen = (pen - 1) % kPens + 1;
  return kPenColours[pen - 1];
}

std::vector<double> LinePatternFractions(int pattern) {
  // The plotter's fixed patterns: dash, gap, dash, gap... in parts of one
  // pattern length (a dash of 0 is a dot).
  switch (pattern) {
    case 0:
    case 1: return {0.0, 1.0};
    case 2: return {0.5, 0.5};
    case 3: return {0.7, 0.3};
    case 4: return {0.8, 0.1, 0.0, 0.1};
    case 5: return {0.7, 0.1, 0.1, 0.1};
    case 6: return {0.5, 0.1, 0.1, 0.1, 0.1, 0.1};
    default: return {};
  }
}

PlotterSvg::PlotterSvg(const DeviceRect& paper) : paper_(paper) {
  windows_.push_back(Window{static_cast<double>(paper.x1), static_cast<double>(paper.y1),
                            static_cast<double>(paper.x2), static_cast<double>(paper.y2)});
}

void PlotterSvg::Take(std::string_view hpgl) {
  for (char c : hpgl) {
    if (c == ';' || c == '\r' || c == '\n') {
      Execute(pending_);
      pending_.clear();
    } else {
      pending_.push_back(c);
    }
  }
}

void PlotterSvg::Execute(std::string_view run) {
  std::size_t i = 0;
  for (;;) {
    while (i < run.size() && !IsLetter(run[i])) ++i;
    if (i + 1 >= run.size() || !IsLetter(run[i + 1])) {
      // A lone letter is no instruction; go on after it.
      if (i >= run.size()) return;
      ++i;
      continue;
    }
    const std::string name{static_cast<char>(std::toupper(static_cast<unsigned char>(run[i]))),
                           static_cast<char>(std::toupper(static_cast<unsigned char>(run[i + 1])))};
    i += 2;
    const std::size_t from = i;
    while (i < run.size() && !IsLetter(run[i])) ++i;
    std::vector<double> values;
    if (Parameters(run.substr(from, i - from), values)) Instruction(name, values);
  }
}

std::vector<PlotterSvg::Point>& PlotterSvg::OpenRun() {
  if (!runOpen_) {
    if (elements_.empty() || elements_.back().circle || !(elements_.back().style == style_)) {
      elements_.push_back(Element{style_, {}, false, {}, 0});
    }
    elements_.back().runs.push_back({Point{x_, y_}});
    runOpen_ = true;
  }
  return elements_.back().runs.back();
}

void PlotterSvg::EndRun() { runOpen_ = false; }

void PlotterSvg::GoTo(double x, double y) {
  if (penDown_ && style_.pen != 0) {
    OpenRun().push_back(Point{x, y});
  } else {
    EndRun();
  }
  x_ = x;
  y_ = y;
}

void PlotterSvg::Points(const std::vector<double>& v) {
  for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
    if (relative_) {
      GoTo(x_ + v[k], y_ + v[k + 1]);
    } else {
      GoTo(v[k], v[k + 1]);
    }
  }
}

void PlotterSvg::SetWindow(const Window& w) {
  EndRun();
  const Window sorted{std::min(w.x1, w.x2), std::min(w.y1, w.y2), std::max(w.x1, w.x2),
                      std::max(w.y1, w.y2)};
  const auto known = std::find(windows_.begin(), windows_.end(), sorted);
  style_.window = static_cast<int>(known - windows_.begin());
  if (known == windows_.end()) windows_.push_back(sorted);
}

void PlotterSvg::Instruction(const std::string& name, const std::vector<double>& v) {
  if (name == "IN" || name == "DF") {
    EndRun();
    penDown_ = false;
    relative_ = false;
    style_.pattern = -1;
    style_.length = kDefaultPatternLength;
    SetWindow(windows_.front());
  } else if (name == "PU" || name == "PD") {
    penDown_ = name == "PD";
    if (!penDown_) EndRun();
    // Lowering the pen where it stands leaves a dot, or starts the stroke.
    if (penDown_ && v.empty() && style_.pen != 0) OpenRun();
    Points(v);
  } else if (name == "PA" || name == "PR") {
    relative_ = name == "PR";
    Points(v);
  } else if (name == "SP") {
    EndRun();
    style_.pen = v.empty() ? 0 : std::abs(static_cast<int>(v[0]));
  } else if (name == "LT") {
    EndRun();
    if (v.empty()) {
      style_.pattern = -1;
    } else {
      style_.pattern = std::abs(static_cast<int>(v[0]));
      if (v.size() >= 2) style_.length = std::fabs(v[1]);
    }
  } else if (name == "IW") {
    SetWindow(v.size() >= 4 ? Window{v[0], v[1], v[2], v[3]} : windows_.front());
  } else if (name == "CI") {
    EndRun();
    if (!v.empty() && style_.pen != 0) {
      elements_.push_back(Element{style_, {}, true, Point{x_, y_}, std::fabs(v[0])});
    }
  }
  // VS (pen speed), OC and the other instructions draw nothing.
}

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
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         Number(width / kPlotterUnitsPerMm) + "mm\" height=\"" +
         Number(height / kPlotterUnitsPerMm) + "mm\" viewBox=\"" + Number(paper_.x1) + " " +
         Number(paper_.y1) + " " + Number(width) + " " + Number(height) + "\">\n";
  svg += "<rect x=\"" + Number(paper_.x1) + "\" y=\"" + Number(paper_.y1) + "\" width=\"" +
         Number(width) + "\" height=\"" + Number(height) + "\" fill=\"#ffffff\"/>\n";

  // The windows in use. The plotter clips the pen's path, so the ink
  // reaches half a pen width beyond the window.
  std::vector<bool> used(windows_.size(), false);
  for (const Element& e : elements_) used[static_cast<std::size_t>(e.style.window)] = true;
  svg += "<defs>\n";
  const double half = kSvgPenWidth / 2.0;
  for (std::size_t k = 0; k < windows_.size(); ++k) {
    if (!used[k]) continue;
    const Window& w = windows_[k];
    svg += "<clipPath id=\"w" + std::to_string(k) + "\"><rect x=\"" + X(w.x1 - half) +
           "\" y=\"" + Y(w.y2 + half) + "\" width=\"" + Number(w.x2 - w.x1 + 2 * half) +
           "\" height=\"" + Number(w.y2 - w.y1 + 2 * half) + "\"/></clipPath>\n";
  }
  svg += "</defs>\n";

  svg += "<g fill=\"none\" stroke-width=\"" + std::to_string(kSvgPenWidth) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  int window = -1;
  for (const Element& e : elements_) {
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
      svg += "M" + X(run.front().x) + " " + Y(run.front().y) + "L";
      // A run of one point is the dot the pen leaves where it was lowered.
      for (std::size_t k = run.size() == 1 ? 0 : 1; k < run.size(); ++k) {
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
  plotter.Take(hpgl);
  // Bytes after the last terminator still count as an instruction.
  plotter.Take(";");
  return plotter.Document();
}

void BeginSvgPage() {
  EnsurePlotInitialised();
  Plot().svgPageLines.clear();
  SelectPlotDevice(kPlotSvgPage);
}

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
  AppendPrinterStream(lines, line.substr(0, static_cast<std::size_t>(TrimmedLength(line))));
  lines.push_back('\r');
}

}  // namespace tonark
