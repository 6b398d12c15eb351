// Setting up the plot screen, and the two graphics pages: page 1 holds the
// plot, page 2 is a blank work page shown while a dialogue needs the screen,
// so that the plot survives it.
#pragma once

namespace tonark {

// How the plot screen looks: light pens on a dark screen, or dark pens on a
// white sheet of paper filling the drawing area.
enum class PlotScreenMode { kDarkScreen, kWhitePaper };

// highlightColour: text colour of menu items (its absolute value, 0 = 4).
// Sets up the 20-row text screen, the palette, the grey title and message
// bands on both pages and the plot state.
void InitPlot(int highlightColour, PlotScreenMode mode);
// Back to "not initialised" (the screen layout too), for tests and the
// program's reset.
void ResetPlotState();

// Screen only: an empty plot page, the frame back to the whole drawing area,
// clipping off.
void ClearPlot();
// Screen only, while the plot is shown: a blank page 2 shown and drawn on.
void ShowWorkPage();
// Screen only, while the work page is shown: back to page 1.
void ShowPlotPage();
// Draws on and shows the page the plot layer has up (1 or the work page 2).
void RestorePlotPages();

}  // namespace tonark
