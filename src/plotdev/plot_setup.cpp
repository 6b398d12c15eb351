#include "plotdev/plot_setup.h"

#include <cstdlib>

#include "platform/graphics.h"
#include "platform/text_screen.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_device.h"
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

}  // namespace

void InitPlot(int highlightColour, PlotScreenMode mode) {
  // Floating-point exceptions stay masked (the default here): a degenerate
  // window gives infinities, not a trap.
  PlotState& s = Plot();
  int highlight = std::abs(highlightColour);
  if (highlight == 0) highlight = kGreen;

  InitScreen(kTextRows);

  PlotState fresh;
  fresh.screenMode = mode;
  fresh.screenColour = mode == PlotScreenMode::kWhitePaper ? 0 : 15;
  s = fresh;
  ResetScreenLayout();
  Layout().highlightColour = highlight;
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
  if (mode == PlotScreenMode::kWhitePaper) {
    SetDrawColour(15);
    FillBox(a.x1, a.x2, a.y1, a.y2);
  }
  SetDrawColour(s.screenColour);
  SetViewPort(a.x1, a.x2, a.y1, a.y2);
  s.device = kPlotScreen;
  s.output = &ScreenPlotDevice();
}

void ClearPlot() { CurrentPlotDevice().Clear(); }

void ShowWorkPage() { CurrentPlotDevice().ShowWorkPage(); }

void ShowPlotPage() { CurrentPlotDevice().ShowPlotPage(); }

void RestorePlotPages() {
  int page = Plot().plotPageShown == 1 ? 1 : 2;
  SetGraphicsPages(page, page);
}

}  // namespace tonark
