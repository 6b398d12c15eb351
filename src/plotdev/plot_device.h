// Where plot output goes. The plot layer keeps the pen, the coordinates, the
// frame and the text settings (plot_state.h) and hands every stroke, in the
// device's own units, to the device in use: the screen (the machine's
// graphics), an HP-GL plotter writing its command lines to a serial line, a
// print job or memory (plotter_form.h), or any other implementation, such
// as a test's recording device. Drawing code never asks which device it is.
#pragma once

#include <functional>

#include "plotdev/plot_state.h"

namespace tonark {

class PlotDevice {
 public:
  virtual ~PlotDevice() = default;

  // The code GetPlotDevice() answers while the device is in use.
  virtual int Code() const = 0;
  // The drawing area in device units (x1 = y1 = 0 on a plotter's paper).
  virtual const DeviceRect& Area() const = 0;
  // Called when the plot layer takes the device, after its coordinate, pen
  // and text fields were set for it.
  virtual void Start() = 0;
  // Called when the plot layer leaves the device for another (or the same
  // one again).
  virtual void Leave() {}

  // The pen to p, drawing (the pen down) or not.
  virtual void Go(const DevicePoint& p, bool draw) = 0;
  // A relative step to p; keepX / keepY when that step was exactly zero.
  virtual void GoBy(const DevicePoint& p, bool keepX, bool keepY, bool draw) {
    (void)keepX;
    (void)keepY;
    Go(p, draw);
  }
  // The pen lowered or lifted where it stands.
  virtual void PenCommand(bool down) { (void)down; }
  // Pen n chosen; the plot state already holds its number and screen colour.
  virtual void SelectPen(int n) = 0;
  // Line type n chosen; the plot state already holds its screen line style.
  virtual void SelectLineType(int n) = 0;
  // The solid line that stroke text is drawn with.
  virtual void SolidText() = 0;
  // A circle of the radius around the centre; the pen ends up.
  virtual void Circle(const DevicePoint& centre, int radius) = 0;
  // The plot state's clipping changed (clipOn, frameDevice): frameChanged
  // when a new plot frame was set, else clipping was switched.
  virtual void ClipChanged(bool frameChanged) = 0;
  // Grid lines, drawn by `lines` through the plot layer: the screen draws
  // them dotted in blue; paper gets none.
  virtual void Grid(const std::function<void()>& lines) { (void)lines; }

  // An empty sheet, the frame back to the whole area (the screen; a
  // plotter's paper is changed by hand).
  virtual void Clear() {}
  // The blank work page of the screen shown for a dialogue, and the plot
  // page again.
  virtual void ShowWorkPage() {}
  virtual void ShowPlotPage() {}
  // True when the crosshair can pick points on it.
  virtual bool Picks() const { return false; }
};

// The devices of the program, by their codes: 1 the screen, 2 a plotter on
// a serial line, 3 a plotter on the parallel port, 4 the SVG page in memory
// (svg_plot.h).
PlotDevice& ScreenPlotDevice();
// The device in use (the screen before any choice).
PlotDevice& CurrentPlotDevice();

// Chooses the device by its code (1..4) and resets the coordinate, pen and
// text fields for it; a plotter gets its initialisation (plotter_form.h).
// Leaving the parallel plotter ends its print job.
void SelectPlotDevice(int device);
// The same with any device.
void SelectPlotDevice(PlotDevice& device);

}  // namespace tonark
