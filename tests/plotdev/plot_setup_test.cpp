/*
 * Tests the plot layer's setup on the screen device: the state and layout InitPlot leaves, how it
 * normalises the highlight colour, the grey bands on both graphics pages, the white paper fill,
 * and switching between the plot page and the work page. Each test calls InitPlot first, then
 * reads results through Plot(), Layout(), Machine() and Dot. The work-page tests depend on call
 * order: ShowWorkPage before dialogue drawing, ShowPlotPage to return, and a repeated call of
 * either changes nothing.
 */
#include "plotdev/plot_setup.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/text_screen.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {


class PlotSetup : public testing::ProgramTest {
 protected:
  void SetUp() override { ProgramTest::SetUp(); }
};

TEST_F(PlotSetup, StartUpStateAndLayout) {
  InitPlot(-6, PlotScreenMode::kDarkScreen);
  const PlotState& s = Plot();
  EXPECT_EQ(s.device, kPlotScreen);
  EXPECT_EQ(Layout().highlightColour, 6);
  EXPECT_EQ(s.screenMode, PlotScreenMode::kDarkScreen);
  EXPECT_EQ(s.screenColour, 15);
  EXPECT_EQ(s.plotPageShown, 1);
  EXPECT_EQ(s.clipOn, 1);
  // The viewport is 486 dots wide and 379 - 39 = 340 high, so the aspect is about 1.429 and the
  // frame spans about 142.9 normalised units across and 100 up.
  EXPECT_FLOAT_EQ(s.aspect, 486.0f / 340.0f);
  EXPECT_FLOAT_EQ(s.frame.x2, 100 * s.aspect);
  EXPECT_EQ(GetTextRows(), 20);
  EXPECT_EQ(GetTextWindow(), (TextWindow{2, 18, 1, 60}));
  ViewPort clip = GetViewPort();
  EXPECT_EQ(clip, (ViewPort{0, 486, 379, 39}));
  EXPECT_EQ(Machine().graphics.palette[15], (PaletteEntry{15, 15, 15}));
  EXPECT_EQ(Machine().graphics.palette[12], (PaletteEntry{0, 11, 0}));
}

TEST_F(PlotSetup, HighlightColourIsNormalisedAndTheModeKept) {
  constexpr PlotScreenMode kDark = PlotScreenMode::kDarkScreen;
  constexpr PlotScreenMode kPaper = PlotScreenMode::kWhitePaper;
  struct Case {
    int colour;
    PlotScreenMode mode;
    int wantColour;
  } cases[] = {{0, kDark, 4}, {2, kPaper, 2}, {0, kPaper, 4}, {-1, kPaper, 1}, {7, kDark, 7}};
  for (const Case& c : cases) {
    // Each case starts from a fresh program state, so no earlier InitPlot carries over.
    ResetProgramState();
    InitPlot(c.colour, c.mode);
    EXPECT_EQ(Layout().highlightColour, c.wantColour) << c.colour;
    EXPECT_EQ(Plot().screenMode, c.mode) << c.colour;
    EXPECT_EQ(Plot().screenColour, c.mode == kPaper ? 0 : 15) << c.colour;
  }
}

TEST_F(PlotSetup, GreyBandsOnBothPages) {
  InitPlot(4, PlotScreenMode::kDarkScreen);
  for (int page = 1; page <= 2; ++page) {
    // A chequer of white and black inside, black outline.
    EXPECT_NE(Dot(page, 10, 390), Dot(page, 11, 390)) << page;
    // The two neighbours differ and together cover 7 and 0.
    EXPECT_EQ(Dot(page, 10, 390) | Dot(page, 11, 390), 7) << page;
    EXPECT_NE(Dot(page, 100, 30), Dot(page, 101, 30)) << page;
    // Dot column 487 lies just past the 486-dot viewport, on the black outline.
    EXPECT_EQ(Dot(page, 487, 390), 0);
    // Nothing in the plot area or beside it.
    EXPECT_EQ(Dot(page, 200, 200), 0);
    EXPECT_EQ(Dot(page, 550, 390), 0);
  }
}

TEST_F(PlotSetup, WhitePaperFillsThePlotAreaOfPageOneOnly) {
  InitPlot(4, PlotScreenMode::kWhitePaper);
  EXPECT_EQ(Plot().screenColour, 0);
  EXPECT_EQ(Dot(1, 243, 200), 15);
  EXPECT_EQ(Dot(2, 243, 200), 0);
  PlotMove(0, 0);
  PlotDraw(50, 50);
  ClearPlot();
  // At 3.4 dots per unit, point (25, 25) of the erased line maps to dot x 85 and row 39 + 85.
  EXPECT_EQ(Dot(1, 85, 39 + 85), 15);  // the line is gone, the paper white again
}

TEST_F(PlotSetup, WorkPageKeepsThePlot) {
  InitPlot(4, PlotScreenMode::kDarkScreen);
  PlotMove(0, 0);
  PlotDraw(100, 100);
  // The later page checks assume this dot is lit, so the test stops here if it is not.
  ASSERT_EQ(Dot(1, 170, 209), 15);
  PutText(5, 1, "over the plot", kWhite, 0);

  ShowWorkPage();
  EXPECT_EQ(Plot().plotPageShown, 0);
  EXPECT_EQ(Machine().graphics.displayPage, 2);
  EXPECT_EQ(Machine().graphics.activePage, 2);
  EXPECT_EQ(Machine().text.plane.At(5, 1).code, ' ');  // text window cleared
  PlotMove(0, 0);
  PlotDraw(100, 0);  // a dialogue draws on the work page
  EXPECT_EQ(Dot(2, 170, 39), 15);
  EXPECT_EQ(Dot(1, 170, 39), 0);
  ShowWorkPage();  // nothing more happens
  EXPECT_EQ(Dot(2, 170, 39), 15);

  ShowPlotPage();
  EXPECT_EQ(Plot().plotPageShown, 1);
  EXPECT_EQ(Machine().graphics.displayPage, 1);
  EXPECT_EQ(Dot(1, 170, 209), 15);  // the plot survived
  EXPECT_EQ(Dot(2, 170, 39), 0);    // the work page was cleared behind
  GraphicsPoint p = GetCurrentPoint();
  // The pen ended at normalised (100, 0), which is 340 dots right on row 39.
  EXPECT_EQ(p, (GraphicsPoint{340, 39}));  // at the pen

  // The pages are copied so the second ShowPlotPage can be shown to leave page 1 unchanged.
  auto before = Machine().graphics.pages;
  ShowPlotPage();  // already shown: nothing happens
  EXPECT_EQ(Machine().graphics.pages[0].dots, before[0].dots);
  EXPECT_EQ(Plot().plotPageShown, 1);
}

TEST_F(PlotSetup, ClearPlotBehindTheWorkPage) {
  InitPlot(4, PlotScreenMode::kDarkScreen);
  PlotMove(0, 0);
  PlotDraw(100, 100);
  SetPlotArea(20, 120, 10, 90);
  ShowWorkPage();
  PlotMove(0, 50);
  PlotDraw(100, 50);
  ClearPlot();
  // ClearPlot on the hidden plot page also resets the plot area, turning clipping off and
  // restoring the full screen frame.
  EXPECT_EQ(Dot(1, 170, 209), 0);   // page 1 cleared in the background
  EXPECT_EQ(Dot(2, 170, 209), 15);  // the work page stays
  EXPECT_EQ(Machine().graphics.displayPage, 2);
  EXPECT_EQ(Machine().graphics.activePage, 2);
  EXPECT_EQ(Plot().clipOn, 0);
  EXPECT_EQ(Plot().frameDevice, Plot().screenArea);
  EXPECT_FLOAT_EQ(Plot().frame.x1, 0);
}

}  // namespace
}  // namespace tonark
