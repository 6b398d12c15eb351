#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine_fixture.h"

namespace tonark {
namespace {

using testing::MachineTest;

class GraphicsTest : public MachineTest {
 protected:
  static const GraphicsPage& Page(int n = 1) {
    return Machine().graphics.pages[static_cast<std::size_t>(n - 1)];
  }
  static int At(int x, int y, int page = 1) { return Page(page).At(x, y); }
  // The dots of row y from x1 to x2 as hex digits, '.' for 0, to compare
  // and to show on failure.
  static std::string Dots(int x1, int x2, int y, int page = 1) {
    std::string out;
    for (int x = x1; x <= x2; ++x) {
      int c = At(x, y, page);
      out.push_back(c == 0 ? '.' : "0123456789ABCDEF"[c]);
    }
    return out;
  }
  static std::string Column(int x, int y1, int y2) {
    std::string out;
    for (int y = y1; y <= y2; ++y) out.push_back(At(x, y) == 0 ? '.' : '#');
    return out;
  }
  static std::vector<std::uint8_t> Snapshot() { return Page().dots; }
};

TEST_F(GraphicsTest, StartUpState) {
  EXPECT_EQ(GetViewPort(), (ViewPort{0, 639, 399, 0}));
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{0, 399}));
  EXPECT_EQ(Machine().graphics.palette[8], (PaletteEntry{7, 7, 7}));
  EXPECT_EQ(Machine().graphics.palette[14], (PaletteEntry{10, 10, 0}));
  EXPECT_EQ(Machine().graphics.drawColour, 7);
  EXPECT_EQ(Machine().graphics.pattern, 0xFFFF);
}

TEST_F(GraphicsTest, ViewPortIsSortedAndClips) {
  SetViewPort(500, 100, 300, 50);
  EXPECT_EQ(GetViewPort(), (ViewPort{100, 500, 300, 50}));
  MoveTo(0, 200);
  LineTo(639, 200);
  EXPECT_EQ(Dots(98, 102, 200), "..777");
  EXPECT_EQ(Dots(498, 502, 200), "777..");
  MoveTo(300, 0);
  LineTo(300, 399);
  EXPECT_EQ(Column(300, 48, 52), "..###");  // nothing below y = 50
  EXPECT_EQ(Column(300, 298, 302), "###..");
}

TEST_F(GraphicsTest, YCountsUpwardsFromTheBottom) {
  MoveTo(0, 0);
  LineTo(3, 0);
  EXPECT_EQ(Page().Row(399)[0], 7);  // the lowest screen row
  EXPECT_EQ(Page().Row(0)[0], 0);
}

TEST_F(GraphicsTest, PolylineContinuesTheDashes) {
  SetLineStyle(3);  // 0xCCCC: two on, two off
  MoveTo(10, 100);
  LineTo(20, 100);
  LineTo(30, 100);
  SetLineStyle(3);
  MoveTo(10, 110);
  LineTo(30, 110);
  EXPECT_EQ(Dots(10, 30, 100), "77..77..77..77..77..7");
  EXPECT_EQ(Dots(10, 30, 100), Dots(10, 30, 110));
  // The phase also goes on round a corner.
  SetLineStyle(3);
  MoveTo(50, 100);
  LineTo(52, 100);
  LineTo(52, 110);
  EXPECT_EQ(Dots(50, 52, 100), "77.");
  EXPECT_EQ(Column(52, 100, 104), "..##.");
}

TEST_F(GraphicsTest, ClippedLineKeepsTheDashesOfTheWholeLine) {
  SetLineStyle(4);  // 0xF0F0
  MoveTo(100, 200);
  LineTo(140, 200);
  SetLineStyle(4);
  SetViewPort(105, 639, 0, 399);  // the first 5 dots fall outside
  MoveTo(100, 210);
  LineTo(140, 210);
  EXPECT_EQ(Dots(100, 104, 210), ".....");
  EXPECT_EQ(Dots(105, 140, 210), Dots(105, 140, 200));
}

TEST_F(GraphicsTest, SetLineStyleRestartsThePhase) {
  SetLineStyle(1);  // 0x8080
  MoveTo(0, 0);
  LineTo(4, 0);
  EXPECT_NE(Machine().graphics.pattern, 0x8080);
  SetLineStyle(1);
  EXPECT_EQ(Machine().graphics.pattern, 0x8080);
  SetLineStyle(42);  // outside 0..10: solid
  EXPECT_EQ(Machine().graphics.pattern, 0xFFFF);
}

TEST_F(GraphicsTest, ComplementLineTwiceLeavesThePicture) {
  SetDrawColour(5);
  FillBox(20, 80, 20, 80);
  auto before = Snapshot();
  SetLineStyle(0);
  DrawStyledLine(0, 0, 100, 57, 7, 1);
  EXPECT_NE(Snapshot(), before);
  EXPECT_EQ(At(0, 0), 7);
  EXPECT_EQ(At(1, 1), 0);  // 0xAAAA: every other dot
  DrawStyledLine(0, 0, 100, 57, 7, 1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{80, 80}));
}

TEST_F(GraphicsTest, ComplementLineIgnoresTheClipRectangle) {
  SetViewPort(0, 10, 0, 10);
  DrawStyledLine(0, 300, 20, 300, 3, 1);
  EXPECT_EQ(At(20, 300), 3);
}

TEST_F(GraphicsTest, CrosshairExclusiveOrTwiceLeavesThePicture) {
  SetDrawColour(2);
  FillBox(90, 110, 90, 110);
  SetViewPort(0, 50, 0, 50);  // ignored by the crosshair
  auto before = Snapshot();
  DrawCrossCursor(100, 100, 0);
  EXPECT_EQ(At(100, 108), 2 ^ 7);
  EXPECT_EQ(At(92, 100), 2 ^ 7);
  EXPECT_EQ(At(101, 101), 2);
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{100, 100}));
  DrawCrossCursor(100, 100, 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(GetViewPort(), (ViewPort{0, 50, 50, 0}));
  DrawCrossCursor(100, 100, 1);  // OR: stays
  DrawCrossCursor(100, 100, 1);
  EXPECT_EQ(At(100, 109 - 1), 7);
}

TEST_F(GraphicsTest, CrosshairAtTheScreenEdgeIsCut) {
  DrawCrossCursor(0, 0, 0);
  EXPECT_EQ(Dots(0, 9, 0), "777777777.");
  EXPECT_EQ(Column(0, 0, 9), "#########.");
}

TEST_F(GraphicsTest, FillBoxPatternTwoIsAChequerOfSevenAndZero) {
  FillBoxPattern(0, 20, 0, 20, 0, 2, 1, 1, 1, 0);
  // Anchored at the top-left of the clip rectangle (screen row 0, x 0):
  // screen row 399 - y, pattern row (399 - y) mod 8.
  EXPECT_EQ(Dots(1, 8, 10), "7.7.7.7.");
  EXPECT_EQ(Dots(1, 8, 9), ".7.7.7.7");
  EXPECT_EQ(Dots(0, 20, 0), std::string(21, '.'));  // black outline
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{0, 399}));
}

TEST_F(GraphicsTest, FillPatternIsAnchoredAtTheClipCorner) {
  SetViewPort(3, 639, 0, 397);  // top-left corner at x 3, screen row 2
  FillBoxPattern(0, 40, 300, 397, 1, 8, 0, 0, 1, 1);  // pattern 8: 01 02 04 ...
  // Screen row 3 (y 396) uses pattern row 1, 0x02: columns 6 and 14 from x 3.
  EXPECT_EQ(Dots(4, 20, 396), ".....9.......9...");
  EXPECT_EQ(Dots(3, 12, 397), "1111111111");  // outline in colour 1
}

TEST_F(GraphicsTest, FillBoxPatternColourPlanes) {
  struct Case {
    int red, green, blue, fourth, colour;
  };
  for (Case c : {Case{1, 0, 0, 0, 2}, Case{0, 1, 0, 0, 4}, Case{0, 0, 1, 0, 1},
                 Case{0, 0, 0, 1, 8}, Case{1, 1, 1, 1, 15}}) {
    FillBoxPattern(0, 10, 0, 10, 0, 1, c.red, c.green, c.blue, c.fourth);
    EXPECT_EQ(At(5, 5), c.colour);
  }
}

TEST_F(GraphicsTest, FillBoxIsSortedClippedAndMovesTheCurrentPoint) {
  SetDrawColour(4);
  SetViewPort(0, 639, 0, 100);
  FillBox(30, 10, 120, 90);
  EXPECT_EQ(Dots(9, 31, 95), "." + std::string(21, '4') + ".");
  EXPECT_EQ(At(20, 101), 0);
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{10, 90}));  // (x2, y2) as given
  auto before = Snapshot();
  FillBox(200, 210, 150, 160);  // wholly outside the clip: nothing
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(GraphicsTest, DrawBoxDrawsFourEdges) {
  SetDrawColour(6);
  DrawBox(10, 20, 50, 40);
  EXPECT_EQ(Dots(10, 20, 50), std::string(11, '6'));
  EXPECT_EQ(Dots(10, 20, 40), std::string(11, '6'));
  EXPECT_EQ(Column(10, 40, 50), std::string(11, '#'));
  EXPECT_EQ(Column(20, 40, 50), std::string(11, '#'));
  EXPECT_EQ(At(15, 45), 0);
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{20, 40}));
}

TEST_F(GraphicsTest, DrawBoxEdgesGoOnWithTheDashes) {
  SetLineStyle(2);  // 0x8888: one dot in four
  DrawBox(0, 5, 20, 10);
  // Top edge from x 0: dots 0 and 4. The left edge starts 5 dots on in the
  // pattern, so its dots fall 3 and 7 below the top. The right edge, drawn
  // last from the top after 20 dots in all, starts on a dot.
  EXPECT_EQ(Dots(0, 5, 20), "7...77");
  EXPECT_EQ(Column(0, 10, 20), "...#...#..#");
}

TEST_F(GraphicsTest, ClearGraphicsModes) {
  SetDrawColour(7);
  FillBox(0, 639, 0, 399);
  PutText(1, 1, "text", 7, 0);
  SetCursor(5, 6);
  SetViewPort(0, 100, 0, 100);
  ClearGraphics(2);
  EXPECT_EQ(At(100, 100), 0);
  EXPECT_EQ(At(101, 100), 7);
  EXPECT_EQ(At(50, 101), 7);
  EXPECT_EQ(RowStart(1, 4), "text");
  ClearGraphics(1);
  EXPECT_EQ(RowStart(1, 4), "    ");
  EXPECT_EQ(Cursor(), std::make_pair(5, 6));
  EXPECT_EQ(At(101, 100), 7);
  ClearGraphics(3);
  EXPECT_EQ(At(639, 399), 0);
  EXPECT_EQ(GetViewPort(), (ViewPort{0, 100, 100, 0}));  // reported as before
  SetDrawColour(3);
  FillBox(0, 639, 0, 399);  // but the whole screen is the clip now
  EXPECT_EQ(At(639, 399), 3);
}

TEST_F(GraphicsTest, PagesAreDrawnAndShownApart) {
  SetGraphicsPages(2, 1);
  SetDrawColour(1);
  FillBox(0, 9, 0, 9);
  EXPECT_EQ(At(5, 5, 2), 1);
  EXPECT_EQ(At(5, 5, 1), 0);
  EXPECT_EQ(Machine().graphics.DisplayedPage(), &Page(1));
  SetGraphicsPages(1, 0);
  EXPECT_EQ(Machine().graphics.DisplayedPage(), nullptr);
  ClearGraphicsPage();
  EXPECT_EQ(At(5, 5, 2), 1);  // page 2 kept
}

TEST_F(GraphicsTest, SetPaletteChangesOneEntry) {
  SetPalette(9, 0, 0, 12);
  EXPECT_EQ(Machine().graphics.palette[9], (PaletteEntry{0, 0, 12}));
  SetPalette(16, 1, 1, 1);  // no such entry
  SetPalette(3, 99, -4, 7);
  EXPECT_EQ(Machine().graphics.palette[3], (PaletteEntry{15, 0, 7}));
}

TEST_F(GraphicsTest, EllipseTouchesItsFourExtremesAndStaysInItsBox) {
  SetDrawColour(7);
  MoveTo(300, 200);
  DrawEllipse(40, 20);
  EXPECT_EQ(At(340, 200), 7);
  EXPECT_EQ(At(260, 200), 7);
  EXPECT_EQ(At(300, 220), 7);
  EXPECT_EQ(At(300, 180), 7);
  EXPECT_EQ(At(300, 200), 0);
  int outside = 0;
  int set = 0;
  for (int y = 150; y <= 250; ++y) {
    for (int x = 240; x <= 360; ++x) {
      if (At(x, y) == 0) continue;
      ++set;
      if (x < 260 || x > 340 || y < 180 || y > 220) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(set, 150);
}

TEST_F(GraphicsTest, EllipseIsClippedAndDegenerateOnesAreLines) {
  SetViewPort(0, 300, 0, 399);
  MoveTo(300, 200);
  DrawEllipse(10, 10);
  EXPECT_EQ(At(290, 200), 7);
  EXPECT_EQ(At(310, 200), 0);
  SetViewPort(0, 639, 0, 399);
  MoveTo(100, 100);
  DrawEllipse(5, 0);
  EXPECT_EQ(Dots(94, 106, 100), ".77777777777.");
}

TEST_F(GraphicsTest, FarCoordinatesUseTheirLowSixteenBits) {
  MoveTo(65536 + 10, 20);  // x is 10
  LineTo(65536 + 12, 20);
  EXPECT_EQ(Dots(9, 13, 20), ".777.");
  MoveTo(-30000, -30000);
  LineTo(30000, 30000);  // long, mostly off screen: clipped, no hang
  EXPECT_EQ(At(100, 100), 7);
  MoveTo(320, 200);
  DrawEllipse(32767, -32768);  // far outside, finishes
}

}  // namespace
}  // namespace tonark
