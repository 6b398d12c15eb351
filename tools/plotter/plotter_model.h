// The plotter of the virtual plotter tool: reads the HP-GL a program sends
// with the program's own reader (plotdev/hpgl_reader.h), answers the
// position query (OC;, OA;) and the identification (OI;), and draws what
// the instructions say into an SVG picture in the program's pen colours.
// Kept apart from the pseudo-terminal so that the reader can be fuzzed.
#pragma once

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "plotdev/hpgl_reader.h"

namespace tonark::virtual_plotter {

// A4 in plotter units (0.025 mm) until an input window says otherwise.
constexpr double kDefaultWidth = 10000;
constexpr double kDefaultHeight = 7200;
constexpr double kUnitsPerMm = 40;

struct Segment {
  double x1, y1, x2, y2;
  hpgl::Style style;
};
struct DrawnCircle {
  double x, y, r;
  hpgl::Style style;
};

class Plotter : private hpgl::Reader {
 public:
  Plotter() : Reader(hpgl::Window{0, 0, kDefaultWidth, kDefaultHeight}) {}

  // Takes received bytes; returns the answer to send back ("" for none).
  std::string Take(std::string_view bytes) { return Reader::Take(bytes); }

  bool answers = true;

  // The picture of everything drawn so far.
  std::string Svg() const {
    const double width = width_;
    const double height = height_;
    const double diagonal = std::hypot(width, height);
    std::string svg;
    char line[512];
    std::snprintf(line, sizeof line,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.1fmm\" height=\"%.1fmm\" "
                  "viewBox=\"0 0 %.0f %.0f\">\n<rect width=\"100%%\" height=\"100%%\" "
                  "fill=\"white\"/>\n<defs>\n",
                  width / kUnitsPerMm, height / kUnitsPerMm, width, height);
    svg += line;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
      const hpgl::Window& w = windows_[i];
      std::snprintf(line, sizeof line,
                    "<clipPath id=\"w%zu\"><rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" "
                    "height=\"%.0f\"/></clipPath>\n",
                    i, w.x1, height - w.y2, w.x2 - w.x1, w.y2 - w.y1);
      svg += line;
    }
    svg += "</defs>\n<g fill=\"none\" stroke-width=\"12\" stroke-linecap=\"round\">\n";
    for (const Segment& s : segments_) {
      std::snprintf(line, sizeof line,
                    "<line x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\" %s/>\n", s.x1,
                    height - s.y1, s.x2, height - s.y2, Attributes(s.style, diagonal).c_str());
      svg += line;
    }
    for (const DrawnCircle& c : circles_) {
      std::snprintf(line, sizeof line, "<circle cx=\"%.0f\" cy=\"%.0f\" r=\"%.0f\" %s/>\n", c.x,
                    height - c.y, c.r, Attributes(c.style, diagonal).c_str());
      svg += line;
    }
    svg += "</g>\n</svg>\n";
    return svg;
  }

  // Writes the picture whole: to a file beside it first, then renamed.
  void WriteSvg(const std::string& path) const {
    const std::string svg = Svg();
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << svg;
    out.close();
    if (out) std::rename(temporary.c_str(), path.c_str());
  }

 private:
  std::string Attributes(const hpgl::Style& style, double diagonal) const {
    std::string text = "stroke=\"" + hpgl::PenColour(style.pen) + "\" clip-path=\"url(#w" +
                       std::to_string(WindowIndex(style.window)) + ")\"";
    const std::vector<double> fractions = hpgl::LinePatternFractions(style.pattern);
    if (!fractions.empty()) {
      // One pattern repeat is `length` per cent of the diagonal.
      const double l = style.length / 100.0 * diagonal;
      text += " stroke-dasharray=\"";
      char number[32];
      for (std::size_t k = 0; k < fractions.size(); ++k) {
        // A dash of 0 is a dot: one unit long.
        std::snprintf(number, sizeof number, "%s%.0f", k > 0 ? " " : "",
                      fractions[k] == 0.0 ? 1.0 : fractions[k] * l);
        text += number;
      }
      text += "\"";
    }
    return text;
  }

  std::size_t WindowIndex(const hpgl::Window& w) const {
    for (std::size_t i = 0; i < windows_.size(); ++i) {
      if (windows_[i] == w) return i;
    }
    return 0;
  }

  void Line(hpgl::Point from, hpgl::Point to, const hpgl::Style& style) override {
    segments_.push_back({from.x, from.y, to.x, to.y, style});
  }
  void Circle(hpgl::Point centre, double radius, const hpgl::Style& style) override {
    circles_.push_back({centre.x, centre.y, radius, style});
  }
  void WindowSet(const hpgl::Window& w) override {
    bool known = false;
    for (const hpgl::Window& k : windows_) known = known || k == w;
    if (!known) windows_.push_back(w);
    // A window beyond the paper makes the picture larger.
    if (w.x2 > width_) width_ = w.x2;
    if (w.y2 > height_) height_ = w.y2;
  }
  std::string Answer(const std::string& name, hpgl::Point pen, bool penDown) override {
    if (!answers) return "";
    if (name == "OI") return "7475A\r";
    char text[64];
    std::snprintf(text, sizeof text, "%.0f,%.0f,%d\r", pen.x, pen.y, penDown ? 1 : 0);
    return text;
  }

  double width_ = kDefaultWidth;
  double height_ = kDefaultHeight;
  std::vector<hpgl::Window> windows_{hpgl::Window{0, 0, kDefaultWidth, kDefaultHeight}};
  std::vector<Segment> segments_;
  std::vector<DrawnCircle> circles_;
};

}  // namespace tonark::virtual_plotter
