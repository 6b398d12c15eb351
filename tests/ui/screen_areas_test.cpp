/*
 * Checks the screen areas kept beside a plot: the status line on row 1 from column 63, the black
 * band it paints beside the panel, the menu panel frame drawn on both graphics pages and how it is
 * cleared, and what ClearArea clears in modes 1 to 3. Several tests also check that the plot
 * layer's draw colour and viewport come back as InitPlot left them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/text_screen.h"
#include "plotdev/plot.h"
#include "ui/screen_helpers.h"
#include "support/temp_home.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {


class ScreenAreas : public testing::ProgramTest {
 protected:
  void SetUp() override {
    // Each test starts from a fresh dark-screen plot, so the viewport {0, 486, 379, 39} checked
    // below is the one InitPlot sets.
    InitPlot(4, PlotScreenMode::kDarkScreen);
  }
};

TEST_F(ScreenAreas, StatusLine) {
  ShowStatusLine(" SAMPLE.TNK", 7, 0);
  // Eleven characters of name plus seven spaces fill the 18 status columns.
  EXPECT_EQ(Text(1, 63, 18), " SAMPLE.TNK       ");
  ShowStatusLine(std::string(13, '\0'), 7, 0);  // no file yet: all NUL bytes
  EXPECT_EQ(Text(1, 63, 18), std::string(18, ' '));
  ShowStatusLine(" ABCDEFGHIJKLMNOPQRSTU", 6, kAttrReverse);  // cut at 18 columns
  // Column 62 is outside the area and stays blank; from column 63, one space and A to Q make 18
  // columns, and R to U are dropped.
  EXPECT_EQ(Text(1, 62, 19), "  ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(Attr(1, 63), TextAttribute::FromCode(6, kAttrReverse));
  // Column 80 is the 18th and last column, so it holds Q.
  EXPECT_EQ(Text(1, 81 - 1, 1), "Q");
}

TEST_F(ScreenAreas, StatusLineBlacksOutTheTitleBandBesideThePanelOnly) {
  // Paints the band from 380 to 399 in colour 5 on both pages, so the dots ShowStatusLine blacks
  // out can be told from those it leaves.
  for (int page = 1; page <= 2; ++page) {
    SetGraphicsPages(page, 1);
    SetViewPort(0, 639, 0, 399);
    SetDrawColour(5);
    FillBox(0, 639, 380, 399);
  }
  RestorePlotPages();
  ShowStatusLine(" A", 7, 0);
  for (int page = 1; page <= 2; ++page) {
    EXPECT_EQ(Dot(page, 500, 390), 0) << page;
    EXPECT_EQ(Dot(page, 500, 381), 0) << page;
    EXPECT_EQ(Dot(page, 500, 380), 5) << page;  // the strip starts 2 dots above the plot area
    // At x 400, left of the panel, the band keeps its colour.
    EXPECT_EQ(Dot(page, 400, 390), 5) << page;
  }
  EXPECT_EQ(Machine().graphics.activePage, 1);
  EXPECT_EQ(GetViewPort(), (ViewPort{0, 486, 379, 39}));
}

TEST_F(ScreenAreas, MenuPanelFrameOnBothPages) {
  DrawMenuPanel(3, 13, PanelStyle::kTitled);
  for (int page = 1; page <= 2; ++page) {
    EXPECT_EQ(Dot(page, 489, 361), 15) << page;  // top left corner
    EXPECT_EQ(Dot(page, 636, 138), 15) << page;  // bottom right corner
    EXPECT_EQ(Dot(page, 560, 340), 15) << page;  // title line 21 dots below the top
    EXPECT_EQ(Dot(page, 560, 200), 0) << page;
  }
  // Text inside the panel, which the clearing style must also remove.
  PutText(5, 63, "xx", 7, 0);
  DrawMenuPanel(3, 13, PanelStyle::kClear);  // style 0 clears frame and text
  EXPECT_EQ(Dot(1, 489, 361), 0);
  EXPECT_EQ(Dot(2, 560, 340), 0);
  EXPECT_EQ(Text(5, 63, 18), std::string(18, ' '));
  // The plot layer's settings are as before.
  EXPECT_EQ(Machine().graphics.drawColour, 15);
  EXPECT_EQ(GetViewPort(), (ViewPort{0, 486, 379, 39}));
}

TEST_F(ScreenAreas, ClearMenuAreaLeavesThePlotAndTheStatusLine) {
  PlotMove(0, 0);
  PlotDraw(100, 100);
  // Draws a plot line, a framed panel, an item row and a status row, so ClearMenuArea can be seen
  // to take only the panel frame and its rows.
  DrawMenuPanel(3, 13, PanelStyle::kFramed);
  PutText(7, 63, "item", 4, 0);
  PutText(1, 63, "NAME", 7, 0);
  ClearMenuArea();
  EXPECT_EQ(Dot(1, 489, 361), 0);
  EXPECT_EQ(Dot(2, 636, 138), 0);
  EXPECT_EQ(Text(7, 63, 4), "    ");
  EXPECT_EQ(Text(1, 63, 4), "NAME");
  EXPECT_EQ(Dot(1, 170, 209), 15);
}

TEST_F(ScreenAreas, ClearAreaKeepsAPlotOnTheScreen) {
  PutText(5, 3, "text over the plot", 7, 0);
  PutText(20, 1, "message", 2, 0);
  PlotMove(0, 0);
  PlotDraw(100, 100);
  ClearArea(1);  // the plot page is shown: nothing is cleared
  EXPECT_EQ(Text(5, 3, 4), "text");
  EXPECT_EQ(Dot(1, 170, 209), 15);
  // Mode 2 clears the message row 20 that mode 1 kept.
  ClearArea(2);
  EXPECT_EQ(Text(20, 1, 7), "       ");

  // On the work page, mode 3 clears the text and the plot left of the panel, but not column 70
  // inside it.
  ShowWorkPage();
  PutText(5, 3, "text", 7, 0);
  PutText(5, 70, "panel", 7, 0);
  PlotMove(0, 0);
  PlotDraw(100, 100);
  ASSERT_EQ(Dot(2, 170, 209), 15);
  PutText(20, 1, "hint", 7, 0);
  ClearArea(3);  // as 1: the message row keeps its hint
  EXPECT_EQ(Text(5, 3, 4), "    ");
  EXPECT_EQ(Text(5, 70, 5), "panel");
  EXPECT_EQ(Dot(2, 170, 209), 0);
  EXPECT_EQ(Text(20, 1, 4), "hint");
}

}  // namespace
}  // namespace tonark
