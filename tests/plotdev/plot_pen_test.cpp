/*
 * Tests pen strokes on the dark screen, where a drawn dot has colour 15. Each normalised unit is
 * 3.4 dots, with y starting at row 39, so most of the dot positions checked below are midpoints of
 * a stroke. The tests cover pen codes, polylines, pen colours, line types, relative moves, circles
 * and markers.
 */
#include "plotdev/plot_pen.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/graphics.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_setup.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {


class PlotPenTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    InitPlot(4, PlotScreenMode::kDarkScreen);
  }
  // page is numbered from 1; the count includes only dots of colour 15.
  static int LitDots(int page) {
    int n = 0;
    for (auto dot : Machine().graphics.pages[page - 1].dots) n += dot == 15;
    return n;
  }
};

TEST_F(PlotPenTest, DiagonalOfTheWholePlotArea) {
  PlotMove(0, 0);
  PlotDraw(100 * Plot().aspect, 100);
  EXPECT_EQ(Dot(1, 0, 39), 15);
  EXPECT_EQ(Dot(1, 486, 379), 15);
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{486, 379}));
  EXPECT_EQ(Plot().penDown, 1);
}

TEST_F(PlotPenTest, PenCodes) {
  PlotMove(0, 0);
  PlotPen(10, 10, -2);  // draw from the origin
  EXPECT_EQ(Dot(1, 17, 56), 15);
  EXPECT_EQ(Plot().penDown, 1);
  PlotPen(20, 10, 1);  // draws with the pen down, then lifts it
  // This stroke runs from (34, 73) to (68, 73), so (51, 73) is its midpoint.
  EXPECT_EQ(Dot(1, 51, 73), 15);
  EXPECT_EQ(Plot().penDown, 0);
  PlotPen(30, 10, 0);  // the pen is up: only a move, then the pen goes down
  // (85, 73) is the midpoint of the move from 68 to 102, and it stays dark.
  EXPECT_EQ(Dot(1, 85, 73), 0);
  EXPECT_EQ(Plot().penDown, 1);
  PlotPen(40, 10, 2);  // 2 counts as 0: drawn with the lowered pen
  EXPECT_EQ(Dot(1, 119, 73), 15);
  PlotPen(50, 10, -1);
  EXPECT_EQ(Dot(1, 153, 73), 0);
  EXPECT_EQ(Plot().penDown, 0);
}

TEST_F(PlotPenTest, PolylineOfOnePointOnlyMoves) {
  std::array<float, 1> x{30}, y{40};
  PlotPolyline(x, y, 1, 2, 1);
  EXPECT_EQ(LitDots(1), 0);
  // (30, 40) becomes dot (102, 39 + 136 = 175), and the pen number still changes to 2.
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{102, 175}));
  EXPECT_EQ(Plot().penDown, 0);
  EXPECT_EQ(Plot().penNumber, 2);
}

TEST_F(PlotPenTest, PolylineDrawsFromTheFirstPoint) {
  std::array<float, 3> x{0, 10, 10}, y{10, 10, 20};
  PlotPolyline(x, y, 3, 1, 1);
  EXPECT_EQ(Dot(1, 0, 73), 15);
  // (10, 15) lies between the second and third points and maps to (34, 39 + 51 = 90).
  EXPECT_EQ(Dot(1, 34, 90), 15);
  EXPECT_EQ(Dot(1, 0, 39), 0);  // not from the old pen position
  EXPECT_EQ(Plot().penDown, 0);
  PlotPolyline(x, y, 0, 1, 1);  // n < 1: nothing
}

TEST_F(PlotPenTest, PenColoursOnBothScreens) {
  const int dark[] = {0, 15, 1, 2, 3, 4, 5, 6};
  const int paper[] = {15, 0, 9, 10, 11, 12, 13, 14};
  for (int pen = 0; pen <= 7; ++pen) {
    EXPECT_EQ(PenColour(pen, PlotScreenMode::kDarkScreen), dark[pen]) << pen;
    EXPECT_EQ(PenColour(pen, PlotScreenMode::kWhitePaper), paper[pen]) << pen;
  }
  // On the dark screen, pens above 7 fall back to colour 15.
  EXPECT_EQ(PenColour(9, PlotScreenMode::kDarkScreen), 15);
  SelectPen(3);
  EXPECT_EQ(Machine().graphics.drawColour, 2);
  EXPECT_EQ(Plot().penNumber, 3);
}

TEST_F(PlotPenTest, LineTypesToScreenStyles) {
  struct Case {
    int type, style;
  } cases[] = {{1, 10}, {2, 3}, {-3, 5}, {4, 7}, {5, 9}, {6, 0}, {7, 10}, {12, 10}};
  for (const Case& c : cases) {
    SelectLineType(c.type);
    EXPECT_EQ(Machine().graphics.lineStyle, c.style) << c.type;
    EXPECT_EQ(Plot().lineType, std::abs(c.type));
  }
  SelectLineType(4);
  SelectLineType(0);  // keeps the style of the previous call
  EXPECT_EQ(Machine().graphics.lineStyle, 7);
}

TEST_F(PlotPenTest, RelativeStrokesKeepTheAxisOfAZeroDelta) {
  PlotMove(10, 10);  // dot (34, 73)
  MoveTo(34, 80);    // the graphics point moved by something else
  PlotDrawBy(10, 0);
  // The zero y delta keeps the moved graphics row 80. x comes from the pen: 34 + 34 = 68, so (50,
  // 80) lies on the stroke.
  EXPECT_EQ(Dot(1, 50, 80), 15);
  EXPECT_EQ(Dot(1, 50, 73), 0);
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{68, 80}));
  PlotMoveBy(0, 10);  // now x stays on the current dot
  // y moves from the pen's row 73 by 34 to 107, and x stays at the current dot 68.
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{68, 107}));
}

TEST_F(PlotPenTest, CircleLeavesUserCoordinates) {
  PlotMove(50, 50);
  ASSERT_EQ(GetCoordinateMode(), kNormalisedUnits);
  // The centre is (50 × 3.4, 39 + 170) = (170, 209); a radius of 10 units is 34 dots.
  PlotCircle(10);  // 34 dots around (170, 209)
  EXPECT_EQ(GetCoordinateMode(), kUserWindow);
  EXPECT_EQ(Dot(1, 170 + 34, 209), 15);
  EXPECT_EQ(Dot(1, 170, 209 - 34), 15);
  EXPECT_EQ(Dot(1, 170, 209), 0);
  EXPECT_EQ(Plot().penDown, 0);
}

TEST_F(PlotPenTest, Markers) {
  SetPlotArea(20, 120, 10, 90);
  SetPlotWindow(0, 10, 0, 1);
  PlotMove(1, 0.1f);
  std::array<double, 2> x{5, 8}, y{0.5, 0.25};
  PlotMarkers(x, y, 2, 0, 1, 0);  // size 0: not even a move
  EXPECT_FLOAT_EQ(GetPenPosition().x, 1);
  EXPECT_EQ(LitDots(1), 0);
  // The first marker (5, 0.5) sits at dot (68 + 170, 73 + 136) = (238, 209). A radius of 1
  // normalised unit is 3.4 dots, drawn as 3; the pen ends on the last marker, x 8.
  PlotMarkers(x, y, 2, 2.0f, 1, 0);  // circles of radius 1 unit, 3 dots
  EXPECT_EQ(Dot(1, 238 + 3, 209), 15);
  EXPECT_FLOAT_EQ(GetPenPosition().x, 8);
  EXPECT_EQ(GetCoordinateMode(), kUserWindow);
}

}  // namespace
}  // namespace tonark
