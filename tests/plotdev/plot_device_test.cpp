/*
 * Tests SelectPlotDevice: the first call sets up the screen whatever device was asked for, and
 * choosing the screen again resets coordinates, pen, line type and clipping to their starting
 * values.
 */
#include "plotdev/plot_device.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "plotdev/plot.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {

class PlotDeviceTest : public testing::ProgramTest {
 protected:
  void SetUp() override { ProgramTest::SetUp(); }
};

TEST_F(PlotDeviceTest, FirstCallSetsUpTheScreenWhateverWasAsked) {
  SelectPlotDevice(3);
  // Asking for device 3 before any setup still gives the screen, with highlight colour 4.
  EXPECT_EQ(GetPlotDevice(), kPlotScreen);
  EXPECT_EQ(Layout().highlightColour, 4);
}

TEST_F(PlotDeviceTest, ScreenAgainResetsTheDrawingState) {
  InitPlot(4, PlotScreenMode::kWhitePaper);
  SetPlotArea(20, 120, 10, 90);
  SetPlotWindow(0, 10, 0, 1);
  SelectPen(4);
  SelectLineType(3);
  PlotMove(5, 0.5f);
  PlotDraw(6, 0.5f);
  ClipToPaper();

  // Every setting changed above goes back to its start value: normalised units over the whole
  // screen, pen 1, solid style 10, pen up, clipping on.
  SelectPlotDevice(1);
  const PlotState& s = Plot();
  EXPECT_EQ(s.coordinateMode, kNormalisedUnits);
  EXPECT_EQ(s.frame, (PlotRect{0, 100 * s.aspect, 0, 100}));
  EXPECT_EQ(s.window, s.frame);
  EXPECT_EQ(s.frameDevice, s.screenArea);
  EXPECT_EQ(s.penNumber, 1);
  EXPECT_EQ(s.screenColour, 0);  // white paper with the plot shown
  EXPECT_EQ(s.lineType, 1);
  EXPECT_EQ(s.penDown, 0);
  EXPECT_EQ(s.clipOn, 1);
  EXPECT_FLOAT_EQ(GetPenPosition().x, 0);
  EXPECT_EQ(Machine().graphics.drawColour, 0);
  EXPECT_EQ(Machine().graphics.lineStyle, 10);
  EXPECT_EQ(GetViewPort(), (ViewPort{0, 486, 379, 39}));
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{0, 39}));

  ShowWorkPage();  // on the black work page the pen is white
  SelectPlotDevice(1);
  // The pen's screen colour depends on the page shown: 0 on white paper, 15 on the black work
  // page.
  EXPECT_EQ(Plot().screenColour, 15);
}

}  // namespace
}  // namespace tonark
