#include "plotdev/pick_point.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_setup.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {

class PickPointTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    InitPlot(4, PlotScreenMode::kDarkScreen);
  }
  // Picks from (x, y) with the keys of the script.
  int Pick(std::string_view script, float& x, float& y) {
    int key = -1;
    EXPECT_TRUE(RunWithKeys(script, [&] { key = PickPoint(x, y); }));
    return key;
  }
};

TEST_F(PickPointTest, ShiftMovesThreeDotsAndStopsBeforeTheEdge) {
  float x = 100, y = 50;  // dot (340, 209)
  int key = Pick("{HOLD S-RIGHT 10}{RET}", x, y);
  EXPECT_EQ(key, kKeyRet);
  EXPECT_NEAR(x, 370 / 3.4, 1e-4);  // ten passes of 3 dots
  EXPECT_NEAR(y, 50, 1e-4);

  x = 140, y = 50;  // dot (476, 209)
  Pick("{HOLD S-RIGHT 10}{RET}", x, y);
  EXPECT_NEAR(x, 478 / 3.4, 1e-4);  // 8 dots inside the plot area's right edge
}

TEST_F(PickPointTest, LimitsOnEverySide) {
  float x = 50, y = 50;
  Pick("{HOLD S-LEFT 100}{HOLD S-DOWN 100}{RET}", x, y);
  EXPECT_NEAR(x, 8 / 3.4, 1e-4);
  EXPECT_NEAR(y, 8 / 3.4, 1e-4);
  Pick("{HOLD S-UP 120}{RET}", x, y);
  EXPECT_NEAR(y, (379 - 8 - 39) / 3.4, 1e-4);
}

TEST_F(PickPointTest, PlainArrowsMoveOneDotAndUserCoordinatesComeBack) {
  SetPlotArea(20, 120, 10, 90);
  SetPlotWindow(0, 10, 0, 1);
  float x = 5, y = 0.5f;  // dot (238, 209)
  int key = Pick("{HOLD RIGHT 4}{HOLD UP 2}{HELP}", x, y);
  EXPECT_EQ(key, kKeyHelp);
  // Dot (242, 211) back in the window's units.
  EXPECT_NEAR(x, 5 + 4 / 34.0, 1e-4);
  EXPECT_NEAR(y, 0.5 + 2 / 272.0, 1e-4);
  EXPECT_EQ(GetPenPosition().x, x);
  EXPECT_EQ(GetViewPort(), (ViewPort{68, 408, 345, 73}));  // the frame clips again
}

TEST_F(PickPointTest, EscapeTakesTheCrosshairAway) {
  auto before = Machine().graphics.pages[0].dots;
  float x = 50, y = 50;
  EXPECT_EQ(Pick("{HOLD RIGHT 3}{ESC}", x, y), kKeyEsc);
  EXPECT_EQ(Machine().graphics.pages[0].dots, before);

  EXPECT_EQ(Pick("{RET}", x, y), kKeyRet);
  EXPECT_NE(Machine().graphics.pages[0].dots, before);  // RET leaves it standing
}

}  // namespace
}  // namespace tonark
