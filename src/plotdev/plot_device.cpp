#include "plotdev/plot_device.h"

#include "platform/graphics.h"
#include "platform/text_screen.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "plotdev/plotter_form.h"

namespace tonark {
namespace {

constexpr int kGridColour = 1;
constexpr int kDottedStyle = 2;

// The main text window over the plot area: rows 2..18, columns 1..60.
void ClearMainTextWindow() {
  TextWindow saved = GetTextWindow();
  SetTextWindow(2, 18, 1, 60);
  TextControl(kClearWindow);
  SetTextWindow(saved.top, saved.bottom, saved.left, saved.right);
}

// Clears the drawing area of the drawing page, leaving the bands.
void ClearDrawingArea() {
  const DeviceRect& a = Plot().screenArea;
  SetViewPort(a.x1, a.x2, a.y1, a.y2);
  ClearGraphics(2);
}

// The graphics current point follows the pen after a clip change, as the
// next relative stroke starts from it.
void MoveToPen() {
  DevicePoint p = ToDevice(Plot().penX, Plot().penY);
  MoveTo(p.x, p.y);
}

// The screen: the graphics of the machine, page 1 the plot, page 2 the
// work page of the dialogues.
class ScreenDevice final : public PlotDevice {
 public:
  int Code() const override { return kPlotScreen; }
  const DeviceRect& Area() const override { return Plot().screenArea; }
  void Start() override {
    const PlotState& s = Plot();
    const DeviceRect& f = s.frameDevice;
    SetDrawColour(s.screenColour);
    SetLineStyle(s.screenLineStyle);
    SetViewPort(f.x1, f.x2, f.y1, f.y2);
    MoveTo(f.x1, f.y1);
  }
  void Go(const DevicePoint& p, bool draw) override {
    if (draw) {
      LineTo(p.x, p.y);
    } else {
      MoveTo(p.x, p.y);
    }
  }
  // An axis whose step is exactly zero keeps the current point's
  // coordinate, so axis-parallel strokes stay straight however the new end
  // rounds.
  void GoBy(const DevicePoint& p, bool keepX, bool keepY, bool draw) override {
    DevicePoint q = p;
    const GraphicsPoint current = GetCurrentPoint();
    if (keepX) q.x = current.x;
    if (keepY) q.y = current.y;
    Go(q, draw);
  }
  void SelectPen(int) override { SetDrawColour(Plot().screenColour); }
  void SelectLineType(int) override { SetLineStyle(Plot().screenLineStyle); }
  void SolidText() override { SetLineStyle(kSolidLineStyle); }
  void Circle(const DevicePoint& centre, int radius) override {
    MoveTo(centre.x, centre.y);
    DrawEllipse(radius, radius);
  }
  void ClipChanged(bool frameChanged) override {
    RestorePlotClip();
    if (!frameChanged) MoveToPen();
  }
  // Grid lines in dotted blue; the pen's colour and line style come back
  // afterwards.
  void Grid(const std::function<void()>& lines) override {
    SetDrawColour(kGridColour);
    SetLineStyle(kDottedStyle);
    lines();
    SetDrawColour(Plot().screenColour);
    SetLineStyle(Plot().screenLineStyle);
  }
  void Clear() override {
    PlotState& s = Plot();
    s.frame = PlotRect{0, 100 * s.aspect, 0, 100};
    s.frameDevice = s.screenArea;
    const bool plotShown = s.plotPageShown == 1;
    if (plotShown) ClearMainTextWindow();
    // With the work page up, page 1 is cleared behind it and page 2 stays
    // shown and in use.
    SetGraphicsPages(1, plotShown ? 1 : 2);
    ClearDrawingArea();
    if (s.screenMode == PlotScreenMode::kWhitePaper) {
      const DeviceRect& a = s.screenArea;
      SetDrawColour(15);
      FillBox(a.x1, a.x2, a.y1, a.y2);
      SetDrawColour(s.screenColour);
    }
    if (!plotShown) SetGraphicsPages(2, 2);
    s.clipOn = 0;
    RestorePlotClip();
  }
  void ShowWorkPage() override {
    PlotState& s = Plot();
    if (s.plotPageShown == 0) return;
    SetGraphicsPages(2, 2);
    ClearDrawingArea();
    RestorePlotClip();
    ClearMainTextWindow();
    SetTextColour(kWhite, 0);
    s.plotPageShown = 0;
  }
  void ShowPlotPage() override {
    PlotState& s = Plot();
    if (s.plotPageShown == 1) return;
    ClearMainTextWindow();
    SetTextColour(kWhite, 0);
    ClearDrawingArea();
    SetGraphicsPages(1, 1);
    RestorePlotClip();
    DevicePoint p = ToDevice(s.penX, s.penY);
    MoveTo(p.x, p.y);
    s.plotPageShown = 1;
  }
  bool Picks() const override { return true; }
};

ScreenDevice screen;

}  // namespace

PlotDevice& ScreenPlotDevice() { return screen; }

PlotDevice& CurrentPlotDevice() {
  EnsurePlotInitialised();
  return Plot().output != nullptr ? *Plot().output : screen;
}

void SelectPlotDevice(int device) {
  switch (device) {
    case kPlotSerialPlotter: SelectPlotDevice(SerialPlotterDevice()); break;
    case kPlotParallelPlotter: SelectPlotDevice(ParallelPlotterDevice()); break;
    case kPlotSvgPage: SelectPlotDevice(SvgPageDevice()); break;
    default: SelectPlotDevice(screen); break;
  }
}

void SelectPlotDevice(PlotDevice& device) {
  PlotState& s = Plot();
  // The parallel plotter's output is one print job: it ends when the plot
  // layer leaves the plotter (a new output starts a new job).
  if (s.output != nullptr) s.output->Leave();
  if (s.device == kPlotNotInitialised) {
    // The first plot call sets up the screen; the device is then the screen
    // whatever was asked for.
    InitPlot(0, PlotScreenMode::kDarkScreen);
  } else {
    s.device = device.Code();
    s.output = &device;
  }
  PlotDevice& output = *s.output;
  s.frameDevice = output.Area();
  const DeviceRect& f = s.frameDevice;
  s.aspect = static_cast<float>(f.x2 - f.x1) / static_cast<float>(f.y2 - f.y1);
  s.frame = s.window = PlotRect{0, 100 * s.aspect, 0, 100};
  s.coordinateMode = kNormalisedUnits;
  s.penNumber = 1;
  s.screenColour =
      (s.screenMode == PlotScreenMode::kWhitePaper && s.plotPageShown == 1) ? 0 : 15;
  s.penDown = 0;
  s.charHeight = 3.0f;
  s.charAngle = 0.0f;
  s.charOrigin = 2;
  s.lineType = 1;
  s.screenLineStyle = kSolidLineStyle;
  s.clipOn = 1;
  s.penX = s.penY = 0;
  output.Start();
}

}  // namespace tonark
