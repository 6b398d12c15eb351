#include "plotdev/plot_text.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "format/sjis.h"
#include "platform/graphics.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_setup.h"
#include "plotdev/stroke_font.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {

std::vector<std::int16_t> Words(unsigned char code) {
  auto glyph = GlyphOf(code);
  return {glyph.begin(), glyph.end()};
}

TEST(StrokeFont, TheFixedGlyphsWordForWord) {
  using W = std::vector<std::int16_t>;
  EXPECT_EQ(Words('A'), (W{-104, 111, 212, 612, 711, 704, -108, 708, 999}));
  EXPECT_EQ(Words('E'), (W{-712, 112, 104, 704, -108, 608, 999}));
  EXPECT_EQ(Words('0'), (W{-204, 105, 111, 212, 512, 611, 605, 504, 204, 999}));
  EXPECT_EQ(Words('1'), (W{-311, 412, 404, -304, 504, 999}));
  EXPECT_EQ(Words('.'), (W{-304, 305, 405, 404, 304, 999}));
  EXPECT_EQ(Words('-'), (W{-108, 608, 999}));
  for (unsigned char code : {0x20, 0x00, 0x1F, 0x7F, 0x82, 0xB1, 0xE0, 0xFF}) {
    EXPECT_EQ(Words(code), (W{-900, 999})) << int(code);
  }
}

TEST(StrokeFont, EveryPrintableCodeHasAGlyphInTheCell) {
  std::set<int> starts;
  ASSERT_EQ(FontIndex().size(), 96u);
  EXPECT_EQ(FontWords()[static_cast<std::size_t>(FontIndex()[0] - 1)], -900);
  for (int code = 0x21; code <= 0x7E; ++code) {
    const auto glyph = GlyphOf(static_cast<unsigned char>(code));
    starts.insert(FontIndex()[static_cast<std::size_t>(code - 0x20)]);
    ASSERT_GE(glyph.size(), 3u) << char(code);  // a move, a stroke, the end
    EXPECT_LE(glyph.size(), 18u) << char(code);
    EXPECT_EQ(glyph.back(), kGlyphEnd) << char(code);
    EXPECT_LE(glyph.front(), 0) << char(code) << " starts with a move";
    for (std::size_t i = 0; i + 1 < glyph.size(); ++i) {
      const StrokePoint p = DecodeStrokeWord(glyph[i]);
      EXPECT_LE(p.gx, 9) << char(code);
      EXPECT_LE(p.gy, 15) << char(code);
    }
  }
  EXPECT_EQ(starts.size(), 94u) << "each code its own glyph";
}

class PlotTextTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    InitPlot(4, PlotScreenMode::kDarkScreen);
    SetPlotTextObserver([this](const DrawnText& t) { drawn.push_back(t); });
  }
  void TearDown() override {
    SetPlotTextObserver(nullptr);
    ProgramTest::TearDown();
  }
  std::vector<DrawnText> drawn;
};

// "A" with h = 9 (one grid unit = one normalised unit) at (50, 50): its
// first point, the move to grid (1, 4), shows where the box was placed.
struct OriginCase {
  int origin;
  float angle;
  float x, y;  // the first stroke point
};
TEST_F(PlotTextTest, NineReferencePositionsAtZeroAndNinetyDegrees) {
  const OriginCase cases[] = {
      {1, 0, 51, 54},      {2, 0, 51, 46.35f},     {3, 0, 51, 38.7f},
      {4, 0, 46.5f, 54},   {5, 0, 46.5f, 46.35f},  {6, 0, 46.5f, 38.7f},
      {7, 0, 42, 54},      {8, 0, 42, 46.35f},     {9, 0, 42, 38.7f},
      {1, 90, 46, 51},     {2, 90, 53.65f, 51},    {3, 90, 61.3f, 51},
      {4, 90, 46, 46.5f},  {5, 90, 53.65f, 46.5f}, {6, 90, 61.3f, 46.5f},
      {7, 90, 46, 42},     {8, 90, 53.65f, 42},    {9, 90, 61.3f, 42},
      {0, 0, 51, 54},      {10, 0, 51, 54},  // other codes behave as 1
  };
  SetCharHeight(9);
  for (const OriginCase& c : cases) {
    SetCharOrigin(c.origin);
    SetCharAngle(c.angle);
    const TextLayout layout = LayOutText("A", 50, 50);
    ASSERT_EQ(layout.strokes.size(), 8u);
    EXPECT_NEAR(layout.strokes[0].x, c.x, 1e-4) << c.origin << " at " << c.angle;
    EXPECT_NEAR(layout.strokes[0].y, c.y, 1e-4) << c.origin << " at " << c.angle;
    EXPECT_FALSE(layout.strokes[0].draw);
    // Line feed: 1.5 h below the reference point, or to its right at 90.
    EXPECT_FLOAT_EQ(layout.nextX, c.angle == 0 ? 50 : 63.5f);
    EXPECT_FLOAT_EQ(layout.nextY, c.angle == 0 ? 36.5f : 50);
  }
}

TEST_F(PlotTextTest, CentredTextBoxAndTheNextLine) {
  // "AB", origin 5, h 3 at (50, 50): the box spans x 47..53, y 47.45..52.55;
  // each glyph's first point lies one grid unit right of its cell's edge.
  SetCharHeight(3);
  SetCharOrigin(5);
  PlotMove(50, 50);
  const TextLayout layout = LayOutText("AB", 50, 50);
  EXPECT_NEAR(layout.strokes[0].x, 47 + 1.0 / 3, 1e-5);
  EXPECT_NEAR(layout.strokes[0].y, 47.45 + 4.0 / 3, 1e-5);
  EXPECT_NEAR(layout.strokes[8].x, 50 + 1.0 / 3, 1e-5);  // B starts its cell at 50
  PlotText("AB  ");
  EXPECT_FLOAT_EQ(GetPenPosition().x, 50);
  EXPECT_FLOAT_EQ(GetPenPosition().y, 45.5f);
  EXPECT_EQ(Plot().penDown, 0);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, "AB");
}

TEST_F(PlotTextTest, DoubleByteCharacterAdvancesTwoBlankCells) {
  SetCharHeight(9);
  SetCharOrigin(1);
  // The trail byte of 濃 is 0x5A, a "Z" on its own.
  const std::string text = "A" + ToSjis("濃") + "B";
  const TextLayout layout = LayOutText(text, 0, 0);
  // A's 8 points, two blank moves, then B at cell 3.
  ASSERT_EQ(layout.strokes.size(), 8u + 2u + 12u);
  EXPECT_FALSE(layout.strokes[8].draw);
  EXPECT_FLOAT_EQ(layout.strokes[8].x, 18);  // blank: a move to its cell's end
  EXPECT_FLOAT_EQ(layout.strokes[10].x, 28);  // B: grid x 1 of cell 3
}

TEST_F(PlotTextTest, StrokesLandOnTheScreenDots) {
  // "-" at h 9 from normalised (10, 10): grid (1, 8)..(6, 8) is (11, 18) to
  // (16, 18), dots x 37..54 on dot row 39 + 61.
  SetCharHeight(9);
  SetCharOrigin(1);
  SelectLineType(2);  // text is solid whatever line type is in force
  PlotMove(10, 10);
  PlotText("-");
  for (int x = 37; x <= 54; ++x) EXPECT_EQ(Dot(1, x, 100), 15) << x;
  EXPECT_EQ(Dot(1, 36, 100), 0);
  EXPECT_EQ(Dot(1, 55, 100), 0);
  EXPECT_EQ(Plot().screenLineStyle, 3) << "the line type in force comes back";
}

TEST_F(PlotTextTest, BlankTextOnlyFeedsTheLineAndHeightZeroDoesNothing) {
  SetCharHeight(2);
  PlotMove(20, 30);
  PlotText("    ");
  EXPECT_FLOAT_EQ(GetPenPosition().y, 27);
  EXPECT_EQ(GetCurrentPoint(), (GraphicsPoint{68, 39 + 92}));
  int lit = 0;
  for (int y = 40; y < 379; ++y) {
    for (int x = 0; x < 486; ++x) lit += Dot(1, x, y) != 0;
  }
  EXPECT_EQ(lit, 0);

  SetCharHeight(0);
  PlotText("ABC");
  EXPECT_FLOAT_EQ(GetPenPosition().y, 27);
  EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(PlotTextTest, UserCoordinatesAreConvertedAndKept) {
  SetPlotArea(20, 120, 10, 90);
  SetPlotWindow(0, 10, 0, 1);
  SetCharHeight(3);
  PlotMove(5, 0.5f);
  PlotText("A");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].x, 70, 1e-4);
  EXPECT_NEAR(drawn[0].y, 50, 1e-4);
  EXPECT_EQ(GetCoordinateMode(), kUserWindow);
  EXPECT_NEAR(GetPenPosition().x, 5, 1e-5);
  EXPECT_NEAR(GetPenPosition().y, 0.5 - 4.5 / 80, 1e-5);
}

TEST_F(PlotTextTest, LabelSetsEverythingFirst) {
  PlotLabel(4, 90, 6, 3, "TITLE   ", 30, 40);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, "TITLE");
  EXPECT_FLOAT_EQ(drawn[0].x, 30);
  EXPECT_FLOAT_EQ(drawn[0].height, 4);
  EXPECT_FLOAT_EQ(drawn[0].angle, 90);
  EXPECT_EQ(drawn[0].origin, 6);
  EXPECT_EQ(Plot().penNumber, 3);
  EXPECT_EQ(Plot().lineType, 1);
  PlotLabel(4, 0, 1, 1, "   ", 10, 10);  // all blank: settings and move only
  EXPECT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(GetPenPosition().x, 10);
}

// The tail and the text follow the shaft's direction away from the head.
struct ArrowCase {
  float x2, y2;
  float textX;
  int origin;
};
TEST_F(PlotTextTest, ArrowTailAndTextSide) {
  const ArrowCase cases[] = {
      {70, 50, 70 + 2.777778f + 0.833333f, 2},  // shaft to the right
      {30, 50, 30 - 2.777778f - 0.833333f, 8},  // to the left
      {50, 70, 50 + 2.777778f + 0.833333f, 2},  // straight up: right
      {50, 30, 50 - 2.777778f - 0.833333f, 8},  // straight down: left
  };
  for (const ArrowCase& c : cases) {
    drawn.clear();
    PlotArrow(50, 50, c.x2, c.y2, "TIP", 3, 2, 4);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].x, c.textX, 1e-4) << c.x2 << "," << c.y2;
    EXPECT_NEAR(drawn[0].y, c.y2, 1e-4);
    EXPECT_EQ(drawn[0].origin, c.origin);
    EXPECT_EQ(Plot().penNumber, 4);
  }
}

TEST_F(PlotTextTest, ArrowHeadWingsPointAlongTheShaft) {
  // Shaft to the right of the head at (50, 50): the wings end at
  // (50 + L cos 15, 50 +- L sin 15), L = 1.111111; pen 2 is colour 1.
  PlotArrow(50, 50, 70, 50, "", 3, 2, 1);
  EXPECT_EQ(Dot(1, 174, 39 + 171), 1);  // (51.073, 50.288)
  EXPECT_EQ(Dot(1, 174, 39 + 169), 1);  // (51.073, 49.712)
  EXPECT_EQ(Dot(1, 170, 39 + 170), 1);  // the head
  EXPECT_EQ(Dot(1, 168, 39 + 170), 0);  // nothing behind it
}

TEST_F(PlotTextTest, ArrowKeepsUserCoordinates) {
  SetPlotArea(20, 120, 10, 90);
  SetPlotWindow(0, 10, 0, 1);
  PlotArrow(50, 50, 60, 60, "  ", 3, 1, 1);
  EXPECT_EQ(drawn.size(), 0u);
  EXPECT_EQ(GetCoordinateMode(), kUserWindow);
}

}  // namespace
}  // namespace tonark
