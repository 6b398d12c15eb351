/*
 * Tests how normalised units, user windows and clipping map pen positions to screen dots.
 * Normalised units are 3.4 dots each, with y starting at dot row 39. SetPlotArea sets the frame,
 * SetPlotWindow maps user units onto it, and the Use* calls switch modes while converting the pen.
 */
#include "plotdev/plot_coordinates.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_setup.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {

class PlotCoordinates : public testing::ProgramTest {
 protected:
  void SetUp() override {
    InitPlot(4, PlotScreenMode::kDarkScreen);
  }
};

TEST_F(PlotCoordinates, FirstCallInitialisesThePlotLayer) {
  ResetProgramState();
  EXPECT_EQ(GetPlotDevice(), kPlotScreen);
  EXPECT_EQ(Plot().screenMode, PlotScreenMode::kDarkScreen);
  EXPECT_EQ(Layout().highlightColour, 4);
}

TEST_F(PlotCoordinates, NormalisedUnitsToDots) {
  struct Case {
    float x, y;
    DevicePoint dots;
  } cases[] = {
      {0, 0, {0, 39}},
      {100 * Plot().aspect, 100, {486, 379}},
      {0.15f, 0.15f, {1, 40}},  // 0.51 dots rounds up
      {0.1f, 0.1f, {0, 39}},
      {50, 25, {170, 124}},
  };
  // For example, (50, 25) gives x 50 × 3.4 = 170 and y 39 + 85 = 124. 0.15 gives 0.51 dots, which
  // rounds to 1; 0.1 gives 0.34, which rounds to 0.
  for (const Case& c : cases) EXPECT_EQ(ToDevice(c.x, c.y), c.dots) << c.x << ", " << c.y;
}

TEST_F(PlotCoordinates, UserWindowFillsThePlotFrame) {
  SetPlotArea(20, 120, 10, 90);
  // 20 × 3.4 = 68 and 120 × 3.4 = 408; 39 + 34 = 73 and 39 + 306 = 345. The ViewPort lists top
  // before bottom.
  EXPECT_EQ(Plot().frameDevice, (DeviceRect{68, 408, 73, 345}));
  EXPECT_EQ(GetViewPort(), (ViewPort{68, 408, 345, 73}));
  SetPlotWindow(0, 10, 0, 1);
  EXPECT_EQ(GetCoordinateMode(), kUserWindow);
  // The window's corners land on the frame's corners.
  EXPECT_EQ(ToDevice(0, 0), (DevicePoint{68, 73}));
  EXPECT_EQ(ToDevice(10, 1), (DevicePoint{408, 345}));

  PlotMove(5, 0.5f);
  UseNormalisedCoordinates();
  EXPECT_EQ(GetCoordinateMode(), kNormalisedUnits);
  // The window's middle (5, 0.5) is the frame's middle: x 20 + 50 = 70, y 10 + 40 = 50.
  EXPECT_NEAR(GetPenPosition().x, 70, 1e-3);
  EXPECT_NEAR(GetPenPosition().y, 50, 1e-3);
  UseUserCoordinates();
  EXPECT_NEAR(GetPenPosition().x, 5, 1e-5);
  EXPECT_NEAR(GetPenPosition().y, 0.5, 1e-6);
}

TEST_F(PlotCoordinates, SwitchingToTheModeInForceKeepsThePen) {
  PlotMove(30, 40);
  UseNormalisedCoordinates();
  EXPECT_FLOAT_EQ(GetPenPosition().x, 30);
  SetPlotWindow(0, 1, 0, 1);  // does not convert the pen
  EXPECT_FLOAT_EQ(GetPenPosition().x, 30);
  UseUserCoordinates();  // the window is in force already
  EXPECT_FLOAT_EQ(GetPenPosition().x, 30);
  UseNormalisedCoordinates();
  // With the window 0..1 spread over the whole paper, 30 user units become 30 × 100 × aspect
  // normalised units.
  EXPECT_NEAR(GetPenPosition().x, 30 * 100 * Plot().aspect, 1e-2);
}

TEST_F(PlotCoordinates, ClipToPaperAndBack) {
  SetPlotArea(20, 120, 10, 90);
  PlotMove(10, 10);
  ClipToPaper();
  EXPECT_EQ(Plot().clipOn, 0);
  EXPECT_EQ(GetViewPort(), (ViewPort{0, 486, 379, 39}));
  PlotMove(0, 0);
  PlotDraw(10, 0);  // outside the frame, inside the paper
  EXPECT_EQ(Dot(1, 20, 39), 15);
  ClipToPlotArea();
  EXPECT_EQ(Plot().clipOn, 1);
  EXPECT_EQ(GetViewPort(), (ViewPort{68, 408, 345, 73}));
  // Going back to frame clipping also puts the graphics point back at the pen, (10, 0) → (34, 39).
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{34, 39}));  // back at the pen
  PlotMove(0, 5);
  PlotDraw(10, 5);
  EXPECT_EQ(Dot(1, 20, 56), 0);  // clipped away now
}

}  // namespace
}  // namespace tonark
