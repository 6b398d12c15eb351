// Choosing where plot output goes: 1 the screen, 2 a plotter on a serial
// line, 3 a plotter on the parallel port.
#pragma once

#include "plotdev/plot_state.h"

namespace tonark {

// Chooses the device and resets the coordinate, pen and text fields for it;
// a plotter gets its initialisation (plotter_form.h). Leaving the
// parallel plotter ends its print job.
void SelectPlotDevice(int device);

// The plotter's drawing area in plotter units (0.025 mm) for paper size
// 1 A4, 2 A3, 3 B5, 4 B4, 5 B3; any other size leaves it as it is. It takes
// effect at the next SelectPlotDevice of a plotter.
void SetPaperSize(int size);
// The drawing area of a paper size; nothing for a size outside 1..5.
const DeviceRect* PaperArea(int size);

}  // namespace tonark
