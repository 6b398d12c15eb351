// The HP-GL pen plotter as a plot device (plot_device.h): every command is
// written in fixed columns (two-letter command, numbers in six-column
// fields, ";") and sent as one line ended by CR to the device's sink:
// device 2 on its serial channel, device 3 on the parallel port (the
// printer target, one print job per output), device 4 to the SVG page in
// memory (svg_plot.h).
#pragma once

#include <string>
#include <string_view>

#include "plotdev/plot_device.h"
#include "plotdev/plot_state.h"

namespace tonark {

// The initialisation lines of the two plotter devices.
inline constexpr std::string_view kSerialPlotterInit = "IN VS10 SP0 SP1 LT;";
inline constexpr std::string_view kParallelPlotterInit = "IN VS10 SP1 LT;";

// The line forms. Numbers that do not fit their six columns are written as
// six asterisks (the plotter rejects such a line).
// (A2,I6,I6,A1): "PU" or "PD" with x, y.
std::string PointLine(std::string_view command, int x, int y);
// (A2,I6,I6,I6,I6,A1): "IW" with x1, y1, x2, y2.
std::string WindowLine(const DeviceRect& area);
// (A2,I6,F6.2,A1): "LT" with pattern number and pattern length.
std::string LineTypeLine(int pattern, double length);
// (A2,I6,A1): "SP" with a pen, "CI" with a radius.
std::string NumberLine(std::string_view command, int value);

// The pen a plotter is sent for pen n: pens 0..7 as they are, higher
// numbers counted round 1..7 (8 is pen 1), so that a chosen pen never
// becomes "no pen".
int PlotterPenOf(int n);

// An HP-GL plotter: the plot layer's strokes as command lines, each sent to
// the sink of the subclass.
class HpglPlotter : public PlotDevice {
 public:
  const DeviceRect& Area() const override { return Plot().plotterArea; }
  // Opens the sink, then the reset line and the input window of the whole
  // drawing area.
  void Start() override;
  void Go(const DevicePoint& p, bool draw) override;
  void PenCommand(bool down) override;
  // Sets Plot().penNumber to the pen the plotter is sent (PlotterPenOf).
  void SelectPen(int n) override;
  void SelectLineType(int n) override;
  void SolidText() override { SelectLineType(1); }
  void Circle(const DevicePoint& centre, int radius) override;
  void ClipChanged(bool frameChanged) override;

 protected:
  // Opens the sink for a new output; gives the reset line it starts with.
  virtual std::string_view Open() = 0;
  // One command line, without its CR.
  virtual void Send(std::string_view line) = 0;
};

// The three plotters of the program.
PlotDevice& SerialPlotterDevice();
PlotDevice& ParallelPlotterDevice();
PlotDevice& SvgPageDevice();

// Ends the parallel plotter's print job (device 3), with the SVG of what it
// drew as the job's readable twin for a spool folder; true when every byte
// reached the printer. Without a job open, nothing happens and it is true.
bool EndParallelPlotterJob();

}  // namespace tonark
