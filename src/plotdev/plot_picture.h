// The screen's picture of a plot: the plot area (Plot().screenArea) of the
// graphics page shown, through the palette, with whatever text stands over
// it, exactly as the window and --png show it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/png.h"

namespace tonark {

// The plot area's size in dots: 487 x 341.
int PlotPictureWidth();
int PlotPictureHeight();

// The plot area as 0xRRGGBB dots, rows from the top.
std::vector<std::uint32_t> PlotAreaDots();

// The plot area as PNG bytes.
PngStatus EncodePlotAreaPng(std::vector<std::uint8_t>& png);

}  // namespace tonark
