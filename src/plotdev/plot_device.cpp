#include "plotdev/plot_device.h"

#include <array>

#include "platform/graphics.h"
#include "platform/ports/printer.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "plotdev/plotter_form.h"

namespace tonark {
namespace {

// All five have the proportions of A4's, so a sheet keeps its layout on
// every paper.
constexpr std::array<DeviceRect, 5> kPaperAreas{{
    {0, 10000, 0, 7200},   // A4
    {0, 14142, 0, 10182},  // A3
    {0, 8667, 0, 6240},    // B5
    {0, 12238, 0, 8811},   // B4
    {0, 17333, 0, 12480},  // B3
}};

}  // namespace

const DeviceRect* PaperArea(int size) {
  if (size < 1 || size > static_cast<int>(kPaperAreas.size())) return nullptr;
  return &kPaperAreas[static_cast<std::size_t>(size - 1)];
}

void SetPaperSize(int size) {
  EnsurePlotInitialised();
  if (const DeviceRect* area = PaperArea(size)) Plot().plotterArea = *area;
}

void SelectPlotDevice(int device) {
  PlotState& s = Plot();
  // The parallel plotter's output is one print job: it ends when the plot
  // layer leaves the plotter (a new output starts a new job).
  if (s.device == kPlotParallelPlotter) EndPrintJob();
  if (s.device == kPlotNotInitialised) {
    // The first plot call sets up the screen; the device is then the screen
    // whatever was asked for.
    InitPlot(0, 0);
  } else {
    s.device = device;
  }
  bool screen = s.device == kPlotScreen;
  s.frameDevice = screen ? s.screenArea : s.plotterArea;
  const DeviceRect& f = s.frameDevice;
  s.aspect = static_cast<float>(f.x2 - f.x1) / static_cast<float>(f.y2 - f.y1);
  s.frame = s.window = PlotRect{0, 100 * s.aspect, 0, 100};
  s.coordinateMode = kNormalisedUnits;
  s.penNumber = 1;
  s.screenColour = (s.screenMode < 0 && s.plotPageShown == 1) ? 0 : 15;
  s.penDown = 0;
  s.charHeight = 3.0f;
  s.charAngle = 0.0f;
  s.charOrigin = 2;
  s.lineType = 1;
  s.screenLineStyle = kSolidLineStyle;
  s.clipOn = 1;
  s.penX = s.penY = 0;
  if (screen) {
    SetDrawColour(s.screenColour);
    SetLineStyle(s.screenLineStyle);
    SetViewPort(f.x1, f.x2, f.y1, f.y2);
    MoveTo(f.x1, f.y1);
  } else {
    PlotterInitialise();
  }
  s.lineBuffer.fill(' ');
}

}  // namespace tonark
