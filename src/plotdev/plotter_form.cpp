// Plotter output is not built yet: with no plotter form a plotter device
// receives nothing. The plotter output dialogue, the only way to select a
// plotter, comes with it.
#include "plotdev/plotter_form.h"

namespace tonark {

void PlotterInitialise() {}
void PlotterPoint(bool, const DevicePoint&) {}
void PlotterPenCommand(bool) {}
void PlotterSelectPen(int) {}
void PlotterSelectLineType(int) {}
void PlotterCircle(const DevicePoint&, int) {}
void PlotterWindow(const DeviceRect&) {}

}  // namespace tonark
