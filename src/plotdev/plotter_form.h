// The plotter form of the plot primitives: what each primitive sends when the
// device is a pen plotter. The screen form lives in the primitives; they call
// these only when GetPlotDevice() is not the screen.
#pragma once

#include "plotdev/plot_state.h"

namespace tonark {

// Plotter initialisation of SelectPlotDevice (reset, speed, pen, line type,
// input window of the whole area).
void PlotterInitialise();
// A point line: "PD" when penDown, else "PU".
void PlotterPoint(bool penDown, const DevicePoint& p);
// "PD;" or "PU;".
void PlotterPenCommand(bool down);
// May change Plot().penNumber to what the plotter can take.
void PlotterSelectPen(int n);
void PlotterSelectLineType(int n);
void PlotterCircle(const DevicePoint& centre, int radius);
// Input window in plotter units.
void PlotterWindow(const DeviceRect& area);

}  // namespace tonark
