// The plot layer's state: one pen plotter model shared by the screen and the
// HP-GL plotter. The screen layout that every menu and dialogue reads is
// platform/screen_layout.h.
#pragma once

#include <array>
#include <string>

#include "platform/screen_layout.h"
#include "plotdev/plot_setup.h"

namespace tonark {

enum PlotDeviceCode : int {
  kPlotNotInitialised = 0,
  kPlotScreen = 1,
  kPlotSerialPlotter = 2,
  kPlotParallelPlotter = 3,
  // A page in memory that takes the parallel plotter's lines and gives
  // them back as HP-GL and SVG (plotdev/svg_plot.h).
  kPlotSvgPage = 4,
  // Any other device (plot_device.h), such as a test's.
  kPlotOtherDevice = 5,
};

class PlotDevice;

enum CoordinateMode : int { kNormalisedUnits = 1, kUserWindow = 2 };

// Device rectangles are x1, x2, y1, y2 as in every plot call.
using DeviceRect = ScreenRect;
struct PlotRect {
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  friend bool operator==(const PlotRect&, const PlotRect&) = default;
};

struct SerialPlotterSettings {
  int channel = 1;
  int speed = 2400;
  int dataBits = 8;
  int stopBits = 1;
  int parity = 0;
};

inline constexpr DeviceRect kA4PlotterArea{0, 10000, 0, 7200};

struct PlotState {
  int device = kPlotNotInitialised;  // the code of `output`
  PlotDevice* output = nullptr;      // the device in use (plot_device.h)
  PlotScreenMode screenMode = PlotScreenMode::kDarkScreen;
  int coordinateMode = kNormalisedUnits;
  int plotPageShown = 1;  // 1 = page 1 (the plot) shown, 0 = the work page
  int clipOn = 1;         // 1 = clipped to the plot frame
  int penDown = 0;
  float aspect = 486.0f / 340.0f;
  DeviceRect screenArea = kScreenArea;
  DeviceRect plotterArea = kA4PlotterArea;
  DeviceRect frameDevice = kScreenArea;
  DeviceRect sideArea = kSideArea;
  PlotRect frame;
  PlotRect window;
  float penX = 0, penY = 0;
  int penNumber = 1;
  int screenColour = 15;
  int lineType = 1;
  int screenLineStyle = 10;
  float charHeight = 3.0f;
  float charAngle = 0.0f;
  int charOrigin = 2;
  SerialPlotterSettings serial;
  std::string svgPageLines;  // the SVG page's plotter bytes (device 4)
  std::string parallelJobLines;  // the parallel plotter's job so far (device 3)
};

// The one plot state of the program.
PlotState& Plot();
// Every public plot operation starts with this: InitPlot (0, dark screen) when the
// state has not been set up yet.
void EnsurePlotInitialised();

// Nearest integer, halves away from zero.
int NearestInt(double v);

// The device point of (x, y) in the current coordinate mode, on the current
// device's drawing area.
struct DevicePoint {
  int x = 0, y = 0;
  friend bool operator==(const DevicePoint&, const DevicePoint&) = default;
};
DevicePoint ToDevice(float x, float y);
// The drawing area of the current device (screen dots or plotter units).
const DeviceRect& DeviceArea();
// Device units per normalised unit on the current device.
double DeviceScale();

}  // namespace tonark
