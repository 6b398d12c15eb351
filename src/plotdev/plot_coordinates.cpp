/*
 * Keeps the plot frame, the user window and clipping in the shared plot state, and converts the
 * pen position when the coordinate mode switches between normalised units and the user window.
 */
#include "plotdev/plot_coordinates.h"

#include "platform/graphics.h"
#include "plotdev/plot_device.h"
#include "plotdev/plot_state.h"

namespace tonark {
namespace {

// 1: drawing clipped to the plot frame; 0: to the whole drawing area (on a
// plotter, its whole paper).
void SetClipping(int on) {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  if (s.clipOn == on) return;
  s.clipOn = on;
  // Passing false tells the screen device to bring its current point back to the pen.
  CurrentPlotDevice().ClipChanged(false);
}

}  // namespace

void RestorePlotClip() {
  const PlotState& s = Plot();
  const DeviceRect& r = s.clipOn ? s.frameDevice : s.screenArea;
  SetViewPort(r.x1, r.x2, r.y1, r.y2);
}

void SetPlotArea(float x1, float x2, float y1, float y2) {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  s.frame = PlotRect{x1, x2, y1, y2};
  // The frame is converted as normalised units whatever mode is in force.
  int mode = s.coordinateMode;
  s.coordinateMode = kNormalisedUnits;
  DevicePoint low = ToDevice(x1, y1);
  DevicePoint high = ToDevice(x2, y2);
  s.coordinateMode = mode;
  s.frameDevice = DeviceRect{low.x, high.x, low.y, high.y};
  // Setting a frame also turns clipping on, whatever it was before.
  s.clipOn = 1;
  CurrentPlotDevice().ClipChanged(true);
}

void SetPlotWindow(float x1, float x2, float y1, float y2) {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  const PlotRect& f = s.frame;
  double sx = (static_cast<double>(x2) - x1) / (static_cast<double>(f.x2) - f.x1);
  double sy = (static_cast<double>(y2) - y1) / (static_cast<double>(f.y2) - f.y1);
  double width = 100.0 * s.aspect;
  // The window is widened so the given range lands on the frame and the window covers the whole
  // drawing area: frame x 10..90, width 100, user 0..8 gives sx = 0.1, window x -1..9.
  s.window.x1 = static_cast<float>(x1 - f.x1 * sx);
  s.window.x2 = static_cast<float>(x2 + (width - f.x2) * sx);
  s.window.y1 = static_cast<float>(y1 - f.y1 * sy);
  s.window.y2 = static_cast<float>(y2 + (100.0 - f.y2) * sy);
  s.coordinateMode = kUserWindow;
}

void UseNormalisedCoordinates() {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  // Does nothing unless user coordinates are in force, so calling it twice does not convert the
  // pen twice.
  if (s.coordinateMode != kUserWindow) return;
  const PlotRect& w = s.window;
  // The pen's fraction of the window becomes the same fraction of the normalised width (100 x
  // aspect) and height (100).
  s.penX = static_cast<float>((s.penX - static_cast<double>(w.x1)) /
                              (static_cast<double>(w.x2) - w.x1) * s.aspect * 100.0);
  s.penY = static_cast<float>((s.penY - static_cast<double>(w.y1)) /
                              (static_cast<double>(w.y2) - w.y1) * 100.0);
  s.coordinateMode = kNormalisedUnits;
}

void UseUserCoordinates() {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  if (s.coordinateMode != kNormalisedUnits) return;
  const PlotRect& w = s.window;
  s.penX = static_cast<float>(w.x1 + s.penX / (s.aspect * 100.0) *
                                         (static_cast<double>(w.x2) - w.x1));
  s.penY = static_cast<float>(w.y1 + (static_cast<double>(w.y2) - w.y1) * s.penY / 100.0);
  s.coordinateMode = kUserWindow;
}

void ClipToPlotArea() { SetClipping(1); }

void ClipToPaper() { SetClipping(0); }

int GetPlotDevice() {
  EnsurePlotInitialised();
  return Plot().device;
}

int GetCoordinateMode() {
  EnsurePlotInitialised();
  return Plot().coordinateMode;
}

PenPosition GetPenPosition() {
  EnsurePlotInitialised();
  return {Plot().penX, Plot().penY};
}

}  // namespace tonark
