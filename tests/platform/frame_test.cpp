#include "platform/frame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/backend/headless.h"
#include "platform/frame_demo.h"
#include "platform/key_script.h"
#include "platform/png.h"
#include "platform/backend/run_headless.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {

constexpr FrameDot kWhiteDot = 0xFFFFFF;
constexpr FrameDot kBlueDot = 0x0000FF;
constexpr FrameDot kRedDot = 0xFF0000;

// A machine of 20 text rows with page 1 shown, built directly so that the
// picture is tested apart from the screen operations.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.text.plane.rows = 20;
    state.text.cursorVisible = false;
    state.graphics.displayPage = 1;
    for (int i = 0; i < kPaletteSize; ++i)
      state.graphics.palette[static_cast<std::size_t>(i)] = {
          static_cast<std::uint8_t>(i & 2 ? 15 : 0), static_cast<std::uint8_t>(i & 4 ? 15 : 0),
          static_cast<std::uint8_t>(i & 1 ? 15 : 0)};
  }
  void FillPage(int page, std::uint8_t colour) {
    auto& dots = state.graphics.pages[static_cast<std::size_t>(page - 1)].dots;
    std::fill(dots.begin(), dots.end(), colour);
  }
  TextCell& Cell(int row, int column) { return state.text.plane.At(row, column); }
  void Put(int row, int column, unsigned char code, TextAttribute a = {},
           CellHalf half = CellHalf::kSingle) {
    Cell(row, column) = TextCell{code, half, a};
  }
  FrameDot Dot(const std::vector<FrameDot>& dots, int x, int screenRow) {
    return dots[static_cast<std::size_t>(screenRow) * kScreenWidthDots +
                static_cast<std::size_t>(x)];
  }
  // The dots of one cell's dot row, as an 8-bit mask of where `colour` stands.
  int Mask(const std::vector<FrameDot>& dots, int left, int screenRow, FrameDot colour,
           int width = 8) {
    int mask = 0;
    for (int x = 0; x < width; ++x)
      if (Dot(dots, left + x, screenRow) == colour) mask |= 1 << (width - 1 - x);
    return mask;
  }

  MachineState state;
};

TEST_F(FrameTest, TextStandsInFrontOfGraphicsBetweenGapRows) {
  FillPage(1, 1);  // blue
  Put(1, 1, 'A');
  std::vector<FrameDot> dots = ComposeFrame(state);
  // The glyph's rows 0..15 stand on dot rows 2..17; 'A' row 4 is 0x18, row 9 0x7E.
  EXPECT_EQ(Mask(dots, 0, 2 + 4, kWhiteDot), 0x18);
  EXPECT_EQ(Mask(dots, 0, 2 + 9, kWhiteDot), 0x7E);
  EXPECT_EQ(Mask(dots, 0, 2 + 9, kBlueDot), 0x81);
  for (int gapRow : {0, 1, 18, 19}) EXPECT_EQ(Mask(dots, 0, gapRow, kBlueDot), 0xFF) << gapRow;
  // A blank cell shows the graphics.
  EXPECT_EQ(Mask(dots, 8, 6, kBlueDot), 0xFF);
}

TEST_F(FrameTest, ReversedCellFillsAllTwentyRowsAndShowsGraphicsInTheGlyph) {
  FillPage(1, 1);
  TextAttribute reversed = TextAttribute::FromCode(kRed, kAttrReverse);
  Put(2, 3, ' ', reversed);
  Put(2, 4, 'A', reversed);
  std::vector<FrameDot> dots = ComposeFrame(state);
  for (int y = 20; y < 40; ++y) EXPECT_EQ(Mask(dots, 16, y, kRedDot), 0xFF) << y;
  EXPECT_EQ(Mask(dots, 24, 20 + 2 + 9, kBlueDot), 0x7E);
  EXPECT_EQ(Mask(dots, 24, 20 + 2 + 9, kRedDot), 0x81);
  EXPECT_EQ(Mask(dots, 24, 20, kRedDot), 0xFF);
  // The rows above and below are untouched.
  EXPECT_EQ(Mask(dots, 16, 19, kBlueDot), 0xFF);
  EXPECT_EQ(Mask(dots, 16, 40, kBlueDot), 0xFF);
}

TEST_F(FrameTest, DoubleByteCharacterSpansTwoCells) {
  // Kanji "one": one bar on glyph row 7, dots 1..14 of 16.
  Put(3, 1, 0x88, {}, CellHalf::kLeftHalf);
  Put(3, 2, 0xEA, {}, CellHalf::kRightHalf);
  std::vector<FrameDot> dots = ComposeFrame(state);
  EXPECT_EQ(Mask(dots, 0, 40 + 2 + 7, kWhiteDot, 16), 0x7FFE);
  EXPECT_EQ(Mask(dots, 0, 40 + 2 + 6, kWhiteDot, 16), 0);
}

TEST_F(FrameTest, AttributesAndBlinkPhase) {
  Put(1, 1, 'A', TextAttribute::FromCode(kWhite, kAttrUnderline));
  TextAttribute hidden;
  hidden.hidden = true;
  hidden.reverse = true;
  Put(1, 2, 'A', hidden);
  Put(1, 3, 'A', TextAttribute::FromCode(kWhite, kAttrBlink | kAttrReverse));
  std::vector<FrameDot> on = ComposeFrame(state, {.blinkOn = true});
  std::vector<FrameDot> off = ComposeFrame(state, {.blinkOn = false});
  EXPECT_EQ(Mask(on, 0, 2 + 15, kWhiteDot), 0xFF);  // underline: the glyph's last row
  EXPECT_EQ(Mask(on, 0, 18, kWhiteDot), 0);
  EXPECT_EQ(Mask(on, 8, 10, 0), 0xFF);  // hidden: nothing, not even the reverse fill
  EXPECT_EQ(Mask(on, 16, 0, kWhiteDot), 0xFF);
  EXPECT_EQ(Mask(off, 16, 0, 0), 0xFF);
  EXPECT_EQ(Mask(off, 0, 2 + 15, kWhiteDot), 0xFF);  // only blinking cells go dark
}

// A window presents a frame only when the picture changed: a dot drawn and
// taken away again (a waiting crosshair) is no change; a changed dot, cell,
// palette entry, page or cursor is, and the blink phase while something
// blinks.
TEST_F(FrameTest, ShownPictureTellsWhetherThePictureChanged) {
  ShownPicture shown;
  EXPECT_FALSE(shown.Same(state, true));  // nothing shown yet
  shown.Remember(state, true);
  EXPECT_TRUE(shown.Same(state, true));
  EXPECT_TRUE(shown.Same(state, false));  // nothing blinks
  auto& dots = state.graphics.pages[0].dots;
  dots[1000] ^= 7;
  EXPECT_FALSE(shown.Same(state, true));
  dots[1000] ^= 7;
  EXPECT_TRUE(shown.Same(state, true));
  const auto changes = std::to_array<std::function<void(MachineState&)>>({
      [](MachineState& m) { m.graphics.pages[0].dots[5] = 3; },
      [](MachineState& m) { m.graphics.displayPage = 2; },
      [](MachineState& m) { m.graphics.palette[1].red = 9; },
      [](MachineState& m) { m.text.plane.At(3, 4).code = 'Z'; },
      [](MachineState& m) { m.text.plane.At(3, 4).attribute.reverse = true; },
      [](MachineState& m) { m.text.cursorVisible = true; },
      [](MachineState& m) { m.text.cursorColumn = 9; },
  });
  for (std::size_t k = 0; k < changes.size(); ++k) {
    MachineState changed = state;
    changes[k](changed);
    EXPECT_FALSE(shown.Same(changed, true)) << "change " << k;
  }
  state.graphics.pages[1].dots[5] = 3;  // the page not shown
  EXPECT_TRUE(shown.Same(state, true));
  Put(2, 2, 'B', TextAttribute::FromCode(kWhite, kAttrBlink));
  shown.Remember(state, true);
  EXPECT_TRUE(shown.Same(state, true));
  EXPECT_FALSE(shown.Same(state, false));  // the blinking cell goes dark
}

TEST_F(FrameTest, TwentyFiveRowsHaveNoGaps) {
  state.text.plane.rows = 25;
  Put(2, 1, 'A');
  Put(25, 80, 'A');
  std::vector<FrameDot> dots = ComposeFrame(state);
  EXPECT_EQ(Mask(dots, 0, 16 + 4, kWhiteDot), 0x18);
  EXPECT_EQ(Mask(dots, 632, 384 + 9, kWhiteDot), 0x7E);
}

TEST_F(FrameTest, PaletteAndDisplayedPage) {
  FillPage(1, 9);
  FillPage(2, 2);
  state.graphics.palette[9] = {1, 2, 15};
  EXPECT_EQ(ComposeFrame(state)[0], 0x1122FFu);
  state.graphics.displayPage = 2;
  EXPECT_EQ(ComposeFrame(state)[0], kRedDot);
  state.graphics.displayPage = 0;
  EXPECT_EQ(ComposeFrame(state)[0], 0u);
  // Graphics rows are stored from the top: y = 399 is the first screen row.
  state.graphics.displayPage = 1;
  state.graphics.pages[0].Set(5, 399, 2);
  state.graphics.pages[0].Set(6, 0, 2);
  std::vector<FrameDot> dots = ComposeFrame(state);
  EXPECT_EQ(Dot(dots, 5, 0), kRedDot);
  EXPECT_EQ(Dot(dots, 6, 399), kRedDot);
}

TEST_F(FrameTest, TextColours) {
  const FrameDot expected[8] = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF,
                                0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(TextColourDot(c), expected[c]) << c;
    Put(1, c + 1, ' ', TextAttribute::FromCode(c, kAttrReverse));
  }
  std::vector<FrameDot> dots = ComposeFrame(state);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(Dot(dots, 8 * c + 3, 10), expected[c]) << c;
}

TEST_F(FrameTest, CursorInvertsTheLowestGlyphRowsAndBlinks) {
  state.text.cursorVisible = true;
  state.text.cursorRow = 1;
  state.text.cursorColumn = 2;
  std::vector<FrameDot> on = ComposeFrame(state, {.blinkOn = true});
  EXPECT_EQ(Mask(on, 16, 20 + 2 + 14, kWhiteDot), 0xFF);
  EXPECT_EQ(Mask(on, 16, 20 + 2 + 15, kWhiteDot), 0xFF);
  EXPECT_EQ(Mask(on, 16, 20 + 2 + 13, kWhiteDot), 0);
  EXPECT_EQ(Mask(on, 24, 20 + 2 + 15, kWhiteDot), 0);
  EXPECT_EQ(Mask(ComposeFrame(state, {.blinkOn = false}), 16, 20 + 2 + 15, kWhiteDot), 0);
  EXPECT_TRUE(FrameHasBlink(state));
  state.text.cursorVisible = false;
  EXPECT_FALSE(FrameHasBlink(state));
}

TEST_F(FrameTest, PngHoldsThePictureDotForDot) {
  FillPage(1, 5);
  Put(1, 1, 'A', TextAttribute::FromCode(kYellow, kAttrReverse));
  std::string path = ::testing::TempDir() + "frame_test.png";
  ASSERT_TRUE(WriteScreenPng(state, path));
  PngPicture picture;
  ASSERT_EQ(ReadPng(path, picture), PngStatus::kOk);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 400);
  EXPECT_TRUE(picture.dots == ComposeFrame(state));
  std::remove(path.c_str());
}

// The demo drawn through the real screen and graphics operations: the picture
// shows what they left in the machine.
using ScreenDemo = testing::ProgramTest;

TEST_F(ScreenDemo, PictureOfTheDemoAfterTypingAndMovingTheMarker) {
  KeyScriptParse script = ParseKeyScript("漢{DOWN}{ESC}");
  ASSERT_TRUE(script.ok);
  HeadlessBackend backend(script.steps);
  EXPECT_EQ(RunWithBackend(backend, RunOptions{}, RunScreenDemo), 0);
  std::vector<FrameDot> dots = ComposeFrame(Machine());
  auto dot = [&](int x, int screenRow) {
    return dots[static_cast<std::size_t>(screenRow) * 640 + static_cast<std::size_t>(x)];
  };
  auto count = [&](int left, int top, int width, FrameDot colour) {
    int n = 0;
    for (int y = top; y < top + 20; ++y)
      for (int x = left; x < left + width; ++x) n += dot(x, y) == colour;
    return n;
  };
  constexpr FrameDot kCyan = 0x00FFFF, kYellow = 0xFFFF00, kGrey = 0x777777;
  // The reversed title row, all 20 dot rows of its last cell.
  EXPECT_EQ(count(632, 0, 8, kCyan), 160);
  // The hidden cells of row 3 (columns 44..47) show the grey ground only.
  EXPECT_EQ(count(344, 40, 32, kGrey), 640);
  // The typed kanji on the input line (row 15, columns 8..9), in yellow.
  EXPECT_GT(count(56, 280, 16, kYellow), 20);
  // The marker moved from row 3 to row 4.
  EXPECT_EQ(count(8, 40, 16, kYellow), 0);
  EXPECT_GT(count(8, 60, 16, kYellow), 10);
  // A line style behind blank text: style 0 starts with a dot, in red.
  EXPECT_EQ(dot(430, 399 - 370), 0xFF0000u);
}

TEST(Png, PicturesOfManyColoursRoundTrip) {
  // More colours than a colour map holds take the plain RGB form.
  for (int colours : {3, 256, 300}) {
    std::vector<std::uint32_t> dots(40 * 10);
    for (std::size_t i = 0; i < dots.size(); ++i)
      dots[i] = static_cast<std::uint32_t>(i % static_cast<std::size_t>(colours)) * 0x1001u;
    std::string path = ::testing::TempDir() + "colours.png";
    ASSERT_EQ(WritePng(path, 40, 10, dots), PngStatus::kOk);
    PngPicture picture;
    ASSERT_EQ(ReadPng(path, picture), PngStatus::kOk);
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 10);
    EXPECT_TRUE(picture.dots == dots) << colours << " colours";
    std::remove(path.c_str());
  }
}

TEST(Png, FailuresAreReported) {
  std::vector<std::uint32_t> dots(6, 0x123456);
  std::string missingFolder = ::testing::TempDir() + "no-such-folder/x.png";
  EXPECT_EQ(WritePng(missingFolder, 3, 2, dots), PngStatus::kWriteFailed);
  EXPECT_FALSE(std::filesystem::exists(missingFolder));
  EXPECT_EQ(WritePng(::testing::TempDir() + "bad.png", 4, 2, dots), PngStatus::kBadSize);
  PngPicture picture;
  EXPECT_EQ(ReadPng(missingFolder, picture), PngStatus::kReadFailed);
}

}  // namespace
}  // namespace tonark
