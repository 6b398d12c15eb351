// The plotter's drawing area for each paper size. Every paper has the
// proportions of A4, so a sheet has the same layout on each, only larger or
// smaller; one normalised unit is y2 / 100 plotter units (0.025 mm each).
#pragma once

#include "plotdev/plot_state.h"

namespace tonark {

inline constexpr int kPaperA4 = 1;
inline constexpr int kPaperA3 = 2;
inline constexpr int kPaperB5 = 3;
inline constexpr int kPaperB4 = 4;
inline constexpr int kPaperB3 = 5;

// The drawing area of paper size 1 (A4) to 5 (B3), in plotter units.
DeviceRect PaperArea(int paperSize);

// Paper size 1..5 sets the plotter's drawing area; any other number leaves
// it as it is. The area counts from the next choice of a plotter device.
void SetPaperSize(int paperSize);

}  // namespace tonark
