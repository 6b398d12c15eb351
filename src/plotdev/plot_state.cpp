/*
 * Owns the program's single PlotState and converts plot coordinates to device units on the current
 * device's area. A PlotGraphics instance, attached during static initialisation, lets the screen
 * helpers start the plot lazily and put back its page, pen colour, line style and clipping.
 * ResetPlotState returns the state to not initialised, so the next EnsurePlotInitialised call runs
 * InitPlot on a dark screen.
 */
#include "plotdev/plot_state.h"

#include <cmath>

#include "platform/graphics.h"
#include "plotdev/plot_device.h"
#include "plotdev/plot_setup.h"

#include "plotdev/plot_coordinates.h"

namespace tonark {
namespace {

PlotState state;

// The plot layer keeps its picture on the graphics pages: the screen
// helpers set it up, and put back its page, pen and clipping after they
// draw on both pages.
class PlotGraphics final : public ScreenGraphics {
 public:
  void Ready() override { EnsurePlotInitialised(); }
  bool PictureShown() override { return state.plotPageShown == 1; }
  void RestorePagesAndPen() override {
    RestorePlotPages();
    SetDrawColour(state.screenColour);
    SetLineStyle(state.screenLineStyle);
  }
  void RestoreClip() override { RestorePlotClip(); }
};

PlotGraphics graphics;
// The comma expression runs AttachScreenGraphics at static initialisation and leaves a bool to
// store.
[[maybe_unused]] const bool attached = (AttachScreenGraphics(&graphics), true);

}  // namespace

PlotState& Plot() { return state; }

void ResetPlotState() {
  state = PlotState{};
  ResetScreenLayout();
}

void EnsurePlotInitialised() {
  if (state.device == kPlotNotInitialised) InitPlot(0, PlotScreenMode::kDarkScreen);
}

// std::lround rounds halves away from zero, so -2.5 becomes -3.
int NearestInt(double v) { return static_cast<int>(std::lround(v)); }

const DeviceRect& DeviceArea() {
  // With no output device, the screen area is used.
  return state.output != nullptr ? state.output->Area() : state.screenArea;
}

double DeviceScale() {
  const DeviceRect& area = DeviceArea();
  // A normalised unit is one hundredth of the area's height; the A4 plotter area (y 0..7200) gives
  // 72.
  return (area.y2 - area.y1) / 100.0;
}

DevicePoint ToDevice(float x, float y) {
  const DeviceRect& area = DeviceArea();
  if (state.coordinateMode == kUserWindow) {
    const PlotRect& w = state.window;
    // Linear map from window to area; for window x 0..10 on area x 0..1000, x = 2.5 gives 250.
    double fx = (x - static_cast<double>(w.x1)) * (area.x2 - area.x1) /
                    (static_cast<double>(w.x2) - w.x1) + area.x1;
    double fy = (y - static_cast<double>(w.y1)) * (area.y2 - area.y1) /
                    (static_cast<double>(w.y2) - w.y1) + area.y1;
    return {NearestInt(fx), NearestInt(fy)};
  }
  double s = DeviceScale();
  // Normalised x uses the same scale as y, so a square stays square on the device.
  return {area.x1 + NearestInt(x * s), area.y1 + NearestInt(y * s)};
}

}  // namespace tonark
