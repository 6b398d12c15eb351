// Choosing where plot output goes: 1 the screen, 2 a plotter on a serial
// line, 3 a plotter on the parallel port.
#pragma once

namespace tonark {

// Chooses the device and resets the coordinate, pen and text fields for it;
// a plotter gets its initialisation (plotter_form.h). Leaving the
// parallel plotter ends its print job.
void SelectPlotDevice(int device);

}  // namespace tonark
