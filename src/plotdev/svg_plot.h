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

#include "plotdev/hpgl_reader.h"
#include "plotdev/plot_state.h"

namespace tonark {

// The pen's width on the paper in plotter units (0.3 mm).
inline constexpr int kSvgPenWidth = 12;
inline constexpr double kPlotterUnitsPerMm = 40.0;

// The pens' colours and line patterns of every plotter output (one palette:
// plotdev/hpgl_reader.h).
inline std::string PenColourOnPaper(int pen) { return hpgl::PenColour(pen); }
using hpgl::LinePatternFractions;

// An HP-GL pen plotter that draws into an SVG document: the HP-GL reader's
// strokes, each run of the lowered pen one subpath, grouped by pen, pattern
// and window.
class PlotterSvg : private hpgl::Reader {
 public:
  // paper: the plotter's drawing area (Plot().plotterArea), which becomes
  // the SVG page; the line patterns' lengths count from its diagonal.
  explicit PlotterSvg(const DeviceRect& paper);

  void Take(std::string_view hpgl) { Reader::Take(hpgl); }
  // Ends what is pending as an instruction.
  void Flush() { Reader::Flush(); }
  // The SVG document of everything drawn so far.
  std::string Document() const;

 private:
  struct Style {
    int pen = 0;
    int pattern = -1;
    double length = hpgl::kDefaultPatternLength;
    int window = 0;  // index into windows_
    friend bool operator==(const Style&, const Style&) = default;
  };
  using Point = hpgl::Point;
  // One element: pen strokes (each run a subpath) or a circle.
  struct Element {
    Style style;
    std::vector<std::vector<Point>> runs;
    bool circle = false;
    Point centre;
    double radius = 0;
  };

  void Line(Point from, Point to, const hpgl::Style& style) override;
  void Dot(Point at, const hpgl::Style& style) override;
  void Break() override { runOpen_ = false; }
  void Circle(Point centre, double radius, const hpgl::Style& style) override;
  void WindowSet(const hpgl::Window& window) override;
  std::vector<Point>& OpenRun(Point at, const hpgl::Style& style);
  Style StyleOf(const hpgl::Style& style) const;
  std::string StyleAttributes(const Style& style) const;

  DeviceRect paper_;
  bool runOpen_ = false;
  int window_ = 0;
  std::vector<hpgl::Window> windows_;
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
