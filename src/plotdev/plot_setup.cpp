#include "plotdev/plot_setup.h"

#include <cstdlib>

#include "platform/graphics.h"
#include "platform/text_screen.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_state.h"

namespace tonark {
namespace {

// Palette entries 9..15 as the plot layer wants them (red, green, blue):
// darker pens for white paper and a light grey in 15.
struct PaletteSetting {
  int index, red, green, blue;
};
constexpr PaletteSetting kPlotPalette[] = {
    {15, 15, 15, 15}, {9, 0, 0, 12},   {10, 12, 0, 0},  {11, 12, 0, 12},
    {12, 0, 11, 0},   {13, 0, 11, 11}, {14, 11, 11, 0},
};

// Title band behind text row 1 and message band behind row 19: a white and
// black chequer in a black outline, which reads as grey.
void DrawBands() {
  FillBoxPattern(-1, 487, 379, 400, 0, 2, 1, 1, 1, 0);
  FillBoxPattern(-1, 487, 19, 39, 0, 2, 1, 1, 1, 0);
}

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

}  // namespace

void InitPlot(int highlightColour, int mode) {
  // Floating-point exceptions stay masked (the default here): a degenerate
  // window gives infinities, not a trap.
  PlotState& s = Plot();
  int screenMode = (mode == 0 || std::abs(mode) > 4) ? kDarkScreen : mode;
  int highlight = std::abs(highlightColour);
  if (highlight == 0) highlight = kGreen;

  InitScreen(kTextRows);

  PlotState fresh;
  fresh.screenMode = screenMode;
  fresh.highlightColour = highlight;
  fresh.screenColour = screenMode < 0 ? 0 : 15;
  fresh.lineBuffer.fill(' ');
  s = fresh;
  s.aspect = static_cast<float>(s.screenArea.x2 - s.screenArea.x1) /
             static_cast<float>(s.screenArea.y2 - s.screenArea.y1);
  s.frame = s.window = PlotRect{0, 100 * s.aspect, 0, 100};

  SetTextWindow(2, 18, 1, 60);
  for (const PaletteSetting& p : kPlotPalette) SetPalette(p.index, p.red, p.green, p.blue);
  ClearGraphics(3);
  ShowCursor(0);
  for (int page = 1; page <= 2; ++page) {
    SetGraphicsPages(page, 0);
    ClearGraphics(3);
    DrawBands();
  }
  SetGraphicsPages(1, 1);
  SetLineStyle(kSolidLineStyle);
  const DeviceRect& a = s.screenArea;
  if (screenMode < 0) {
    SetDrawColour(15);
    FillBox(a.x1, a.x2, a.y1, a.y2);
  }
  SetDrawColour(s.screenColour);
  SetViewPort(a.x1, a.x2, a.y1, a.y2);
  s.device = kPlotScreen;
}

void ClearPlot() {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  if (s.device != kPlotScreen) return;
  s.frame = PlotRect{0, 100 * s.aspect, 0, 100};
  s.frameDevice = s.screenArea;
  bool plotShown = s.plotPageShown == 1;
  if (plotShown) ClearMainTextWindow();
  // With the work page up, page 1 is cleared behind it and page 2 stays
  // shown and in use.
  SetGraphicsPages(1, plotShown ? 1 : 2);
  ClearDrawingArea();
  if (s.screenMode < 0) {
    const DeviceRect& a = s.screenArea;
    SetDrawColour(15);
    FillBox(a.x1, a.x2, a.y1, a.y2);
    SetDrawColour(s.screenColour);
  }
  if (!plotShown) SetGraphicsPages(2, 2);
  s.clipOn = 0;
  RestorePlotClip();
}

void ShowWorkPage() {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  if (s.device != kPlotScreen || s.plotPageShown == 0) return;
  SetGraphicsPages(2, 2);
  ClearDrawingArea();
  RestorePlotClip();
  ClearMainTextWindow();
  SetTextColour(kWhite, 0);
  s.plotPageShown = 0;
}

void ShowPlotPage() {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  if (s.device != kPlotScreen || s.plotPageShown == 1) return;
  ClearMainTextWindow();
  SetTextColour(kWhite, 0);
  ClearDrawingArea();
  SetGraphicsPages(1, 1);
  RestorePlotClip();
  DevicePoint p = ToDevice(s.penX, s.penY);
  MoveTo(p.x, p.y);
  s.plotPageShown = 1;
}

void RestorePlotPages() {
  int page = Plot().plotPageShown == 1 ? 1 : 2;
  SetGraphicsPages(page, page);
}

}  // namespace tonark
