#include "plotdev/plot_device.h"

#include "platform/graphics.h"
#include "platform/ports/printer.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "plotdev/plotter_form.h"

namespace tonark {

void SelectPlotDevice(int device) {
  PlotState& s = Plot();
  // The parallel plotter's output is one print job: it ends when the plot
  // layer leaves the plotter (a new output starts a new job).
  if (s.device == kPlotParallelPlotter) EndParallelPlotterJob();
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
