// HP-GL as a pen plotter reads it, and the ink of its pens: the one reader
// of plotter bytes, shared by the program's SVG of plotter output
// (plotdev/svg_plot.h) and the virtual plotter of tools/plotter, so that
// both draw the same strokes with pen n in the same colour.
//
// The reader takes the instructions the plot layer sends (IN, DF, SP, LT,
// IW, PU, PD, PA, PR, CI; VS and the rest change nothing on paper) and tells
// a subclass what the pen does. An instruction with a parameter that is not
// a number (a field written as asterisks) or larger than any plotter takes
// is refused, as the plotter refuses it. Instructions end at ';', CR, LF or
// the next mnemonic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tonark::hpgl {

// The colour pen n draws with, "#rrggbb": the white-paper screen's pen
// colours, so the SVG, the virtual plotter and the screen picture agree
// (1 black, 2 blue, 3 red, 4 magenta, 5 green, 6 cyan, 7 yellow; higher pens
// count round 1..7, pens below 1 draw as pen 1). hp2xx draws the same with
// `-c 14263571`.
std::string PenColour(int pen);
inline constexpr std::string_view kHp2xxPenColours = "14263571";

// The dash pattern of HP-GL line pattern n (0..6) as fractions of one
// pattern length, dash and gap in turn; empty for a solid line.
std::vector<double> LinePatternFractions(int pattern);

inline constexpr double kDefaultPatternLength = 4.0;  // per cent of the diagonal

struct Window {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 <= x2, y1 <= y2
  friend bool operator==(const Window&, const Window&) = default;
};
struct Point {
  double x = 0, y = 0;
};
// What the pen draws with.
struct Style {
  int pen = 0;          // 0: no pen, nothing is drawn
  int pattern = -1;     // -1 solid, else the HP-GL line pattern
  double length = kDefaultPatternLength;  // pattern length, per cent of the paper's diagonal
  Window window;        // the input window in force
  friend bool operator==(const Style&, const Style&) = default;
};

class Reader {
 public:
  // paper: the plotter's drawing area, the window after IN and after IW
  // without parameters.
  explicit Reader(const Window& paper) : paper_(paper) { style_.window = paper; }
  virtual ~Reader() = default;

  // Takes received bytes; returns the answers to the output instructions
  // (OC, OA, OI) that the subclass gives, "" for none.
  std::string Take(std::string_view bytes);
  // Ends what is pending as an instruction (bytes after the last terminator).
  std::string Flush();

  const Style& CurrentStyle() const { return style_; }
  const Window& Paper() const { return paper_; }

 protected:
  // A stroke of the lowered pen, with a pen in the holder.
  virtual void Line(Point from, Point to, const Style& style) = 0;
  // The pen lowered where it stands (with a pen in the holder): a dot, or
  // the start of a stroke.
  virtual void Dot(Point /*at*/, const Style& /*style*/) {}
  // The pen lifted, or the pen, the pattern or the window changed: the next
  // stroke is a new one.
  virtual void Break() {}
  virtual void Circle(Point /*centre*/, double /*radius*/, const Style& /*style*/) {}
  virtual void WindowSet(const Window& /*window*/) {}
  // The answer line to an output instruction ("OC", "OA", "OI"); "" for none.
  virtual std::string Answer(const std::string& /*name*/, Point /*pen*/, bool /*penDown*/) {
    return "";
  }

 private:
  std::string Execute(std::string_view run);
  std::string Instruction(const std::string& name, const std::vector<double>& values);
  void GoTo(double x, double y);
  void Points(const std::vector<double>& values);
  void SetWindow(const Window& w);

  Window paper_;
  std::string pending_;
  double x_ = 0, y_ = 0;
  bool penDown_ = false;
  bool relative_ = false;
  Style style_;
};

}  // namespace tonark::hpgl
