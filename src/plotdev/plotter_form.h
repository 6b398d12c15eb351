// The plotter form of the plot primitives: what each primitive sends when the
// device is a pen plotter. The screen form lives in the primitives; they call
// these only when GetPlotDevice() is not the screen.
//
// Every command is first written into the plot state's 50-byte line buffer
// in fixed columns (two-letter command, numbers in six-column fields, ";")
// and then sent as one line ended by CR: device 2 on its serial channel,
// device 4 to the SVG page in memory (svg_plot.h), device 3 on the parallel
// port (the printer target).
#pragma once

#include <string>
#include <string_view>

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

// Writes a line into the buffer (the rest blank) and sends it.
void WritePlotterLine(std::string_view line);
// Sends the line buffer without its trailing blanks, then CR, to the current
// plotter and blanks the buffer.
void SendPlotterLine();

// Plotter initialisation of SelectPlotDevice: device 2 opens its serial
// channel with the plot layer's serial settings and no time-out, device 3
// starts a print job; then the reset line and the input window of the
// whole drawing area. The SVG page gets device 3's lines.
void PlotterInitialise();
// Ends the parallel plotter's print job (device 3), with the SVG of what it
// drew as the job's readable twin for a spool folder; true when every byte
// reached the printer. Without a job open, nothing happens and it is true.
bool EndParallelPlotterJob();
// A point line: "PD" when penDown, else "PU".
void PlotterPoint(bool penDown, const DevicePoint& p);
// "PD;" or "PU;".
void PlotterPenCommand(bool down);
// Sets Plot().penNumber to the pen the plotter is sent (PlotterPenOf).
void PlotterSelectPen(int n);
void PlotterSelectLineType(int n);
void PlotterCircle(const DevicePoint& centre, int radius);
// Input window in plotter units.
void PlotterWindow(const DeviceRect& area);

}  // namespace tonark
