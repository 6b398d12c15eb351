// The vector picture of plotter output: HP-GL, as the plotter form writes
// it, drawn as a pen plotter draws it and written as an SVG document. Every
// stroke is a pen stroke (the texts too: they are the stroke font's
// strokes), in the pen's colour, with the plotter's line pattern, clipped
// to the input window in force; the page is the plotter's paper.
//
// Two ways in:
// - the SVG page, a plot device of its own: BeginSvgPage(), draw with the
//   plot layer as on any plotter, EndSvgPage() gives the SVG and the HP-GL;
// - the plotter's bytes of any output (a print job of device 3, a file):
//   SvgOfPlotterJob().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plotdev/plot_state.h"

namespace tonark {

// The pen's width on the paper in plotter units (0.3 mm).
inline constexpr int kSvgPenWidth = 12;
inline constexpr double kPlotterUnitsPerMm = 40.0;

// The colour pen n draws with, "#rrggbb": the white-paper screen's pen
// colours, so the SVG and the screen picture agree (1 black, 2 blue, 3 red,
// 4 magenta, 5 green, 6 cyan, 7 yellow; higher pens count round 1..7).
std::string PenColourOnPaper(int pen);

// The dash pattern of HP-GL line pattern n (0..6) as fractions of one
// pattern length, dash and gap in turn; empty for a solid line.
std::vector<double> LinePatternFractions(int pattern);

// An HP-GL pen plotter that draws into an SVG document. It takes the
// instructions the plot layer sends (IN, DF, SP, LT, IW, PU, PD, PA, PR, CI;
// VS and the rest change nothing on paper); an instruction with a parameter
// that is not a number (a field written as asterisks) is refused, as the
// plotter refuses it. Instructions end at ';', CR, LF or the next mnemonic.
class PlotterSvg {
 public:
  // paper: the plotter's drawing area (Plot().plotterArea), which becomes
  // the SVG page; the line patterns' lengths count from its diagonal.
  explicit PlotterSvg(const DeviceRect& paper);

  void Take(std::string_view hpgl);
  // The SVG document of everything drawn so far.
  std::string Document() const;

 private:
  struct Style {
    int pen = 0;          // 0: no pen, nothing is drawn
    int pattern = -1;     // -1 solid, else the HP-GL line pattern
    double length = 4.0;  // pattern length, per cent of the paper's diagonal
    int window = 0;       // index into windows_
    friend bool operator==(const Style&, const Style&) = default;
  };
  struct Point {
    double x = 0, y = 0;
  };
  // One element: pen strokes (each run a subpath) or a circle.
  struct Element {
    Style style;
    std::vector<std::vector<Point>> runs;
    bool circle = false;
    Point centre;
    double radius = 0;
  };
  struct Window {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const Window&, const Window&) = default;
  };

  void Execute(std::string_view run);
  void Instruction(const std::string& name, const std::vector<double>& values);
  void GoTo(double x, double y);
  void Points(const std::vector<double>& values);
  void EndRun();
  void SetWindow(const Window& w);
  std::vector<Point>& OpenRun();
  std::string StyleAttributes(const Style& style) const;

  DeviceRect paper_;
  std::string pending_;
  double x_ = 0, y_ = 0;
  bool penDown_ = false;
  bool relative_ = false;
  bool runOpen_ = false;
  Style style_;
  std::vector<Window> windows_;
  std::vector<Element> elements_;
};

// The SVG of a plotter's whole output.
std::string SvgOfPlotterJob(std::string_view hpgl, const DeviceRect& paper);

// The SVG page: the plot layer draws on it as on the plotter of the
// parallel port (the same lines), on the plotter's paper (Plot().plotterArea,
// see plotdev/paper_size.h). BeginSvgPage sets the plot layer up if need be
// and selects the page as the device; EndSvgPage gives what was drawn and
// selects the screen again.
void BeginSvgPage();
struct SvgPage {
  std::string svg;   // the SVG document
  std::string hpgl;  // the plotter lines, each ended by CR, as device 3 sends them
};
SvgPage EndSvgPage();
// Where the plotter form puts each line while the page is the device.
void AppendSvgPageLine(std::string_view line);

}  // namespace tonark
