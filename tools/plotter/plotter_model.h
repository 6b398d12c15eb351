// The plotter of the virtual plotter tool: reads the HP-GL a program sends
// (instructions ended by ';', CR or LF), answers the position query (OC;,
// OA;) and the identification (OI;), and draws what the instructions say
// into an SVG picture. Kept apart from the pseudo-terminal so that the
// reader can be fuzzed.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tonark::virtual_plotter {

// A4 in plotter units (0.025 mm) until an input window says otherwise.
constexpr double kDefaultWidth = 10000;
constexpr double kDefaultHeight = 7200;
constexpr double kUnitsPerMm = 40;

struct Window {
  double x1 = 0, y1 = 0, x2 = kDefaultWidth, y2 = kDefaultHeight;
};

struct Style {
  int pen = 0;        // 0: no pen in the holder, nothing is drawn
  int pattern = -1;   // -1 solid, else the HP-GL line pattern
  double length = 4;  // pattern length, per cent of the paper's diagonal
  int window = 0;     // index of the input window in force
};

struct Segment {
  double x1, y1, x2, y2;
  Style style;
};
struct Circle {
  double x, y, r;
  Style style;
};

class Plotter {
 public:
  // Takes received bytes; returns the answer to send back ("" for none).
  std::string Take(std::string_view bytes) {
    std::string answer;
    for (char c : bytes) {
      if (c == ';' || c == '\r' || c == '\n') {
        answer += Execute(pending_);
        pending_.clear();
      } else {
        pending_.push_back(c);
      }
    }
    return answer;
  }

  bool answers = true;

  // The picture of everything drawn so far.
  std::string Svg() const {
    const double width = paper_.x2 > 0 ? paper_.x2 : kDefaultWidth;
    const double height = paper_.y2 > 0 ? paper_.y2 : kDefaultHeight;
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
      const Window& w = windows_[i];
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
    for (const Circle& c : circles_) {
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
  static std::string Attributes(const Style& style, double diagonal) {
    static const char* const kColours[] = {"black",   "black", "red",    "green", "blue",
                                           "magenta", "cyan",  "orange", "brown"};
    const int pen = style.pen >= 1 && style.pen <= 8 ? style.pen : 1;
    std::string text = "stroke=\"" + std::string(kColours[pen]) + "\" clip-path=\"url(#w" +
                       std::to_string(style.window) + ")\"";
    if (style.pattern >= 0) {
      // One pattern repeat is `length` per cent of the diagonal.
      const double l = style.length / 100.0 * diagonal;
      char dash[128];
      switch (style.pattern) {
        case 0:
        case 1: std::snprintf(dash, sizeof dash, "1 %.0f", l); break;
        case 2: std::snprintf(dash, sizeof dash, "%.0f %.0f", l * 0.5, l * 0.5); break;
        case 3: std::snprintf(dash, sizeof dash, "%.0f %.0f", l * 0.7, l * 0.3); break;
        case 4: std::snprintf(dash, sizeof dash, "%.0f %.0f 1 %.0f", l * 0.8, l * 0.1, l * 0.1); break;
        case 5: std::snprintf(dash, sizeof dash, "%.0f %.0f %.0f %.0f", l * 0.7, l * 0.1, l * 0.1, l * 0.1); break;
        default: std::snprintf(dash, sizeof dash, "%.0f %.0f 1 %.0f 1 %.0f", l * 0.7, l * 0.1, l * 0.05, l * 0.1); break;
      }
      text += " stroke-dasharray=\"" + std::string(dash) + "\"";
    }
    return text;
  }

  // A pen or pattern number as the plotter takes it: a number outside any
  // plotter's range (or not a number at all) counts as 0.
  static int Whole(double v) {
    return std::isfinite(v) && std::fabs(v) < 1e6 ? static_cast<int>(v) : 0;
  }

  // Numbers of an instruction; false when one is not a number (a field the
  // program could not fill, such as "******": the plotter rejects the
  // instruction).
  static bool Numbers(std::string_view text, std::vector<double>& out) {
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
      if (end == p) return false;
      out.push_back(v);
      p = end;
    }
  }

  // One run up to ';' or a line end: one or more instructions.
  std::string Execute(std::string_view run) {
    std::string answer;
    std::size_t i = 0;
    for (;;) {
      while (i < run.size() && !std::isalpha(static_cast<unsigned char>(run[i]))) ++i;
      if (i + 1 >= run.size()) break;
      std::string name{static_cast<char>(std::toupper(static_cast<unsigned char>(run[i]))),
                       static_cast<char>(std::toupper(static_cast<unsigned char>(run[i + 1])))};
      i += 2;
      const std::size_t from = i;
      while (i < run.size() && !std::isalpha(static_cast<unsigned char>(run[i]))) ++i;
      std::vector<double> values;
      if (!Numbers(run.substr(from, i - from), values)) continue;
      answer += Instruction(name, values);
    }
    return answer;
  }

  void GoTo(double x, double y) {
    if (penDown_ && style_.pen != 0) segments_.push_back({x_, y_, x, y, style_});
    x_ = x;
    y_ = y;
  }

  void Points(const std::vector<double>& v) {
    for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
      if (relative_) {
        GoTo(x_ + v[k], y_ + v[k + 1]);
      } else {
        GoTo(v[k], v[k + 1]);
      }
    }
  }

  void SetWindow(const Window& w) {
    windows_.push_back(w);
    style_.window = static_cast<int>(windows_.size()) - 1;
    if (w.x2 > paper_.x2) paper_.x2 = w.x2;
    if (w.y2 > paper_.y2) paper_.y2 = w.y2;
  }

  std::string Instruction(const std::string& name, const std::vector<double>& v) {
    char text[64];
    if (name == "IN" || name == "DF") {
      penDown_ = false;
      relative_ = false;
      style_.pattern = -1;
      if (name == "IN") {
        x_ = y_ = 0;
        SetWindow(Window{0, 0, paper_.x2, paper_.y2});
      }
    } else if (name == "PU" || name == "PD") {
      penDown_ = name == "PD";
      Points(v);
    } else if (name == "PA" || name == "PR") {
      relative_ = name == "PR";
      Points(v);
    } else if (name == "SP") {
      style_.pen = v.empty() ? 0 : Whole(v[0]);
    } else if (name == "LT") {
      style_.pattern = v.empty() ? -1 : Whole(v[0]);
      if (v.size() >= 2) style_.length = v[1];
    } else if (name == "IW") {
      if (v.size() >= 4) {
        SetWindow(Window{v[0], v[1], v[2], v[3]});
      } else {
        SetWindow(Window{0, 0, paper_.x2, paper_.y2});
      }
    } else if (name == "CI") {
      if (!v.empty() && style_.pen != 0) circles_.push_back({x_, y_, std::fabs(v[0]), style_});
    } else if (name == "OC" || name == "OA") {
      if (answers) {
        std::snprintf(text, sizeof text, "%.0f,%.0f,%d\r", x_, y_, penDown_ ? 1 : 0);
        return text;
      }
    } else if (name == "OI") {
      if (answers) return "7475A\r";
    }
    // VS (pen speed) and anything else change nothing in the picture.
    return "";
  }

  std::string pending_;
  double x_ = 0, y_ = 0;
  bool penDown_ = false;
  bool relative_ = false;
  Style style_;
  Window paper_{0, 0, 0, 0};
  std::vector<Window> windows_{Window{}};
  std::vector<Segment> segments_;
  std::vector<Circle> circles_;
};

}  // namespace tonark::virtual_plotter
