/*
 * Cuts the plot area out of the composed screen picture, dot by dot, and encodes it as a PNG.
 */
#include "plotdev/plot_picture.h"

#include "platform/frame.h"
#include "platform/machine.h"
#include "plotdev/plot_state.h"

namespace tonark {

// Both bounds of the screen area are included, hence the +1.
int PlotPictureWidth() { return Plot().screenArea.x2 - Plot().screenArea.x1 + 1; }
int PlotPictureHeight() { return Plot().screenArea.y2 - Plot().screenArea.y1 + 1; }

std::vector<std::uint32_t> PlotAreaDots() {
  const std::vector<FrameDot> frame = ComposeFrame(Machine());
  const DeviceRect& a = Plot().screenArea;
  std::vector<std::uint32_t> dots;
  dots.reserve(static_cast<std::size_t>(PlotPictureWidth()) *
               static_cast<std::size_t>(PlotPictureHeight()));
  // Graphics y counts upwards from the screen's last dot row.
  for (int y = a.y2; y >= a.y1; --y) {
    // Graphics y counts up from the bottom row while the composed frame runs from the top, so dot
    // row y is frame row kScreenHeightDots - 1 - y.
    const std::size_t row = static_cast<std::size_t>(kScreenHeightDots - 1 - y);
    for (int x = a.x1; x <= a.x2; ++x) {
      dots.push_back(frame[row * kScreenWidthDots + static_cast<std::size_t>(x)]);
    }
  }
  return dots;
}

PngStatus EncodePlotAreaPng(std::vector<std::uint8_t>& png) {
  return EncodePng(PlotPictureWidth(), PlotPictureHeight(), PlotAreaDots(), png);
}

}  // namespace tonark
