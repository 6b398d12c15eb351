#include "plot/axes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/plot_screen.h"
#include "plotdev/plot_state.h"

namespace tonark {
namespace {

using Strings = std::vector<std::string>;

struct NumberCase {
  float value;
  float step;
  const char* text;
};
TEST(AxisNumbers, TextFollowsTheDigitsOfTheStep) {
  const NumberCase cases[] = {
      {0.0f, 1.0f, "0"},        {1.0f, 1.0f, "1"},     {2.0f, 1.0f, "2"},
      {-0.05f, 0.05f, "-0.05"}, {0.35f, 1.0f, "0.35"},  // the value's decimals win
      {12.0f, 2.0f, "12"},      {3.0f, -1.0f, "3"},    // a reversed axis's step
      {-0.05f + 5 * 0.01f, 0.05f, "0"},                 // rounding residue
      {2.5e-7f, 1.0f, "0"},                             // any value that small
      {1.0f, 2.5e-7f, ""},                              // a step too small to show
      {2.0e9f, 1.0f, ""},                               // F16.6 overflows
      {0.125f, 1e6f, "0"},                              // width 10: no decimals
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(AxisNumberText(c.value, c.step), c.text) << c.value << " step " << c.step;
  }
}

TEST(AxisNumbers, MeasureDecimals) {
  struct Case {
    float value;
    int digits, decimals, unusable;
  };
  const Case cases[] = {{0.0f, 1, 0, 0},   {0.2f, 1, 1, 0},       {-0.05f, 2, 2, 0},
                        {123.5f, 3, 1, 0}, {1e-7f, 0, 0, 1},      {1e10f, 0, 0, 1},
                        {0.125f, 1, 3, 0}, {-1000.0f, 5, 0, 0}};
  for (const Case& c : cases) {
    const DecimalsMeasure m = MeasureDecimals(c.value);
    EXPECT_EQ(m.integerDigits, c.digits) << c.value;
    EXPECT_EQ(m.decimals, c.decimals) << c.value;
    EXPECT_EQ(m.unusable, c.unusable) << c.value;
  }
}

TEST(AxisTicks, CountKeepsTheLastTickDespiteRounding) {
  EXPECT_EQ(TickCount(0.0f, 3.5f, 0.2f), 18);  // 0.0 .. 3.4, none at 3.5
  EXPECT_EQ(TickCount(0.0f, 4.0f, 0.2f), 21);  // 4.0 included
  EXPECT_EQ(TickCount(3.0f, 0.0f, 0.2f), 16);  // reversed: 3.0 down to 0.0
  EXPECT_EQ(TickCount(-0.05f, 0.05f, 0.01f), 11);
  EXPECT_EQ(TickCount(1.0f, 1.0f, 0.2f), 1);
  EXPECT_EQ(TickCount(0.0f, 1e8f, 0.2f), 10000);  // capped
}

class AxesTest : public testing::PlotScreen {
 protected:
  // Numbers under the X axis, left to right, without the X title.
  Strings XNumbers() const {
    std::vector<const DrawnText*> found;
    for (const DrawnText& t : texts) {
      if (t.origin == 6 && t.text.find(' ') == std::string::npos && t.text.size() < 8) {
        found.push_back(&t);
      }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const DrawnText* a, const DrawnText* b) { return a->x < b->x; });
    Strings out;
    for (const DrawnText* t : found) out.push_back(t->text);
    return out;
  }
};

struct FrameCase {
  AxisRange range;
  PlotFrame frame;
};
TEST_F(AxesTest, CharacteristicFrameFollowsTheHeightRule) {
  const FrameCase cases[] = {
      {{0, 3.5f, 0, 4}, {35, 105.875f, 12, 93}},  // capped at 93
      {{0, 4, 0, 2}, {35, 115, 12, 52}},
      {{3, 0, 0, 2}, {35, 115, 12, 65.333336f}},  // reversed: the ratio's magnitude
  };
  for (const FrameCase& c : cases) {
    PlotFrame frame{35, 115, 12, 95};
    AxisRange range = c.range;
    DrawCharacteristicAxes(frame, range, 2.5f);
    EXPECT_FLOAT_EQ(frame.xLeft, c.frame.xLeft);
    EXPECT_NEAR(frame.xRight, c.frame.xRight, 1e-4);
    EXPECT_FLOAT_EQ(frame.yBottom, c.frame.yBottom);
    EXPECT_NEAR(frame.yTop, c.frame.yTop, 1e-4);
    EXPECT_EQ(Plot().frame, (PlotRect{frame.xLeft, frame.xRight, frame.yBottom, frame.yTop}));
  }
}

TEST_F(AxesTest, DefaultCharacteristicAxesNumbersTitlesAndState) {
  AxesState& a = Axes();
  DrawCharacteristicAxes(a.Frame(1), a.Range(1), 2.5f);
  EXPECT_EQ(XNumbers(), (Strings{"0", "1", "2", "3"}));
  EXPECT_EQ(TextsWithOrigin(8), (Strings{"0", "1", "2", "3", "4"}));
  const DrawnText* x = Find("LOG RELATIVE EXPOSURE");
  ASSERT_NE(x, nullptr);
  EXPECT_FLOAT_EQ(x->x, (35 + 105.875f) / 2);
  EXPECT_FLOAT_EQ(x->y, 12 - 2.5f * 2.5f);
  const DrawnText* y = Find("PHOTOGRAPHIC DENSITY");
  ASSERT_NE(y, nullptr);
  EXPECT_FLOAT_EQ(y->x, 35 - 2.5f * 2.5f);
  EXPECT_FLOAT_EQ(y->angle, 90);
  EXPECT_EQ(y->origin, 4);
  // The numbers: X ones 0.3 cs below the axis, Y ones 0.2 cs left of it.
  EXPECT_NEAR(texts[0].y, 12 - 0.75f, 1e-4);
  // Left as the curve routines want it: user window, pen 1, line type 1.
  EXPECT_EQ(Plot().coordinateMode, kUserWindow);
  EXPECT_EQ(Plot().penNumber, 1);
  EXPECT_EQ(Plot().lineType, 1);
}

TEST_F(AxesTest, ReversedAxisNumbersReadDownwards) {
  PlotFrame frame{35, 115, 12, 95};
  AxisRange range{3, 0, 0, 2};
  DrawCharacteristicAxes(frame, range, 2.5f);
  EXPECT_EQ(XNumbers(), (Strings{"3", "2", "1", "0"}));
}

TEST_F(AxesTest, GridIsDottedBlueAndTheAxesKeepThePenColour) {
  AxesState& a = Axes();
  DrawCharacteristicAxes(a.Frame(1), a.Range(1), 2.5f);
  // Density 1.0 lies 1/4 up the frame 12..93: dot row 39 + 3.4 x 32.25.
  const int row = 39 + NearestInt(3.4 * 32.25);
  int blue = 0, white = 0;
  for (int x = 130; x < 330; ++x) {
    blue += Dot(1, x, row) == 1;
    white += Dot(1, x, row) == 15;
  }
  EXPECT_GT(blue, 50);
  EXPECT_LT(blue, 150);  // dotted, not solid
  EXPECT_LT(white, 6);   // perhaps a tick mark or a stroke of the curve area
  // The X axis itself, at frame bottom 12, is white.
  const int axisRow = 39 + NearestInt(3.4 * 12);
  for (int x = 130; x < 330; x += 7) EXPECT_EQ(Dot(1, x, axisRow), 15) << x;
}

TEST_F(AxesTest, ResidualAxesFromThePointCount) {
  AxesState& a = Axes();
  DrawResidualAxes(a, 12, 2.5f);
  EXPECT_EQ(a.Range(3), (AxisRange{0, 13, -0.05f, 0.05f}));
  EXPECT_EQ(XNumbers(), (Strings{"0", "2", "4", "6", "8", "10", "12"}));
  EXPECT_EQ(TextsWithOrigin(8), (Strings{"-0.05", "0", "0.05"}));
  const DrawnText* y = Find("RESIDUAL");
  ASSERT_NE(y, nullptr);
  EXPECT_FLOAT_EQ(y->x, 35 - 4.0f * 2.5f);
  EXPECT_EQ(a.residualPointCount, 12);

  // The fine grid: a blue dotted line every 0.01 across the frame 25..69.
  // (Rows 0, 5 and 10 lie under the axis, the zero line and the box.)
  for (int k : {1, 2, 3, 4, 6, 7, 8, 9}) {
    const int row = 39 + NearestInt(3.4 * (25 + k * 4.4));
    int blue = 0;
    for (int x = 130; x < 300; ++x) blue += Dot(1, x, row) == 1;
    EXPECT_GT(blue, 20) << k;
  }

  texts.clear();
  DrawResidualAxes(a, 31, 2.5f);
  EXPECT_EQ(XNumbers(), (Strings{"0", "10", "20", "30"}));
  texts.clear();
  DrawResidualAxes(a, 17, 2.5f);
  EXPECT_EQ(XNumbers(), (Strings{"0", "5", "10", "15"}));
}

TEST_F(AxesTest, RedrawUsesTheKeptPointCount) {
  AxesState& a = Axes();
  DrawResidualAxes(a, 12, 2.5f);
  SetAxesDrawn(0, 0, 1, 0);
  texts.clear();
  DrawAxesOnSheet(a, 2.5f);
  EXPECT_EQ(XNumbers(), (Strings{"0", "2", "4", "6", "8", "10", "12"}));
  EXPECT_EQ(Plot().penNumber, 0);

  // The combined sheet: three diagrams in their frames.
  SetAxesDrawn(0, 0, 0, 1);
  texts.clear();
  DrawAxesOnSheet(a, 2.0f);
  EXPECT_NE(Find("LOG RELATIVE EXPOSURE"), nullptr);
  EXPECT_NE(Find("GRADIENT"), nullptr);
  EXPECT_NE(Find("DATA NUMBER"), nullptr);
  EXPECT_EQ(a.Frame(2), (PlotFrame{83, 140, 51.4f, 97}));
  EXPECT_EQ(a.Frame(3), (PlotFrame{83, 140, 10, 38.5f}));
  EXPECT_NEAR(a.Frame(1).yTop, 10 + 57 * 4 / 3.5f, 1e-4);
}

// ---- the range dialogue ----

TEST_F(AxesTest, DialogueWithoutAxesOnTheSheet) {
  AxisRange range{0, 3.5f, 0, 4};
  int answer = 0;
  EXPECT_FALSE(Run("", [&] { answer = EditAxisRanges(range, 0); }));
  EXPECT_EQ(Text(12, 63, 17), " 座標軸新規作成  ");
  EXPECT_EQ(Text(13, 63, 17), "X軸左端[     0.0]");
  EXPECT_EQ(Text(14, 63, 17), "X軸右端[     3.5]");
  EXPECT_EQ(Text(15, 63, 17), "Y軸下端[     0.0]");
  EXPECT_EQ(Text(16, 63, 17), "Y軸上端[     4.0]");
  EXPECT_EQ(Text(17, 63, 7), "終   了");

  // Reversed limits are fine; -0.25 is shown with its two decimals.
  ASSERT_TRUE(Run("{CLR}3{RET}{CLR}0{RET}{CLR}-0.25{RET}{RET}{RET}",
                  [&] { answer = EditAxisRanges(range, 0); }));
  EXPECT_EQ(answer, kKeyRet);
  EXPECT_EQ(range, (AxisRange{3, 0, -0.25f, 4}));
  EXPECT_EQ(Text(12, 63, 17), std::string(17, ' ')) << "the panel is cleared";
}

TEST_F(AxesTest, DialogueNavigationAndEsc) {
  AxisRange range{0, 3.5f, 0, 4};
  int answer = 0;
  // UP from the first field reaches the end item; DOWN there the first field.
  Run("{UP}", [&] { answer = EditAxisRanges(range, 0); });
  EXPECT_TRUE(Attr(17, 63).reverse);
  Run("{UP}{DOWN}", [&] { answer = EditAxisRanges(range, 0); });
  EXPECT_FALSE(Attr(17, 63).reverse);
  EXPECT_TRUE(Attr(13, 63).reverse);
  Run("{DOWN}{DOWN}{DOWN}{DOWN}", [&] { answer = EditAxisRanges(range, 0); });
  EXPECT_TRUE(Attr(17, 63).reverse);
  // ESC anywhere leaves the range as it was, even after a typed value.
  for (const char* keys : {"{CLR}9{RET}{ESC}", "{UP}{ESC}"}) {
    ASSERT_TRUE(Run(keys, [&] { answer = EditAxisRanges(range, 0); }));
    EXPECT_EQ(answer, kKeyEsc) << keys;
    EXPECT_EQ(range, (AxisRange{0, 3.5f, 0, 4})) << keys;
  }
}

TEST_F(AxesTest, DialogueAsksWhenAxesAreOnTheSheet) {
  AxisRange range{0, 3.5f, 0, 4};
  int answer = 0;
  Run("", [&] { answer = EditAxisRanges(range, 'Y'); });
  EXPECT_EQ(Text(12, 63, 17), "新規作成 [YES/NO]");
  ASSERT_TRUE(Run("n{RET}", [&] { answer = EditAxisRanges(range, 'Y'); }));
  EXPECT_EQ(answer, 'N');
  ASSERT_TRUE(Run("{ESC}{ESC}", [&] { answer = EditAxisRanges(range, 'Y'); }));  // the first ESC moves to NO
  EXPECT_EQ(answer, kKeyEsc);
  ASSERT_TRUE(Run("{RET}{RET}{RET}{RET}{RET}{RET}", [&] { answer = EditAxisRanges(range, 'Y'); }));
  EXPECT_EQ(answer, kKeyRet);
}

TEST_F(AxesTest, EqualLimitsAreRefusedAndTheDialogueStartsAgainAsItBegan) {
  // xRight made equal to xLeft: the message, then the dialogue as it began,
  // with the question only where it was asked (axes on the sheet).
  const struct {
    int answer;
    const char* keys;  // after the refused limits
    int result;
  } cases[] = {
      {0, "{ESC}", kKeyEsc},
      // Straight back in the first field, the typed limits kept: a reversed
      // axis. The question would have taken these keys.
      {0, "{CLR}1{RET}{RET}{RET}{RET}{RET}", kKeyRet},
      {'Y', "nn", 'N'},
  };
  for (const auto& c : cases) {
    AxisRange range{0, 3.5f, 0, 4};
    int answer = 0;
    messages.clear();
    const std::string refused = c.answer == 0 ? "{RET}{CLR}0{RET}{RET}{RET}{RET}"
                                              : "{RET}{RET}{CLR}0{RET}{RET}{RET}{RET}";
    ASSERT_TRUE(Run(refused + c.keys, [&] { answer = EditAxisRanges(range, c.answer); }))
        << c.keys;
    ASSERT_EQ(messages.size(), 1u) << c.keys;
    EXPECT_EQ(messages[0].text.substr(62), "座標設定値・不適当");
    EXPECT_EQ(messages[0].colour, kRed);
    EXPECT_EQ(messages[0].ms, 1500);
    EXPECT_EQ(answer, c.result) << c.keys;
    const AxisRange expected =
        c.result == kKeyRet ? AxisRange{1, 0, 0, 4} : AxisRange{0, 3.5f, 0, 4};
    EXPECT_EQ(range, expected) << c.keys;
    EXPECT_EQ(Text(20, 63, 18), std::string(18, ' '));
  }
}

TEST_F(AxesTest, InteractiveAxesDrawOnAFreshSheetOrKeepTheOldOne) {
  AxesState& a = Axes();
  int answer = 0;
  ASSERT_TRUE(Run("{RET}{RET}{RET}{RET}{RET}",
                  [&] { answer = ChooseAxes(a, 1, 12, 2.5f); }));
  EXPECT_EQ(answer, kKeyRet);
  EXPECT_EQ(a.Frame(1).yTop, 93);
  EXPECT_EQ(a.axesDrawn, (std::array<int, 4>{1, 0, 0, 0})) << "the only axes on the sheet";
  // No characteristic axes on the sheet: a refused range asks no question
  // about them; ESC then leaves.
  SetAxesDrawn(0, 0, 0, 0);
  ASSERT_TRUE(Run("{RET}{CLR}0{RET}{RET}{RET}{RET}{ESC}",
                  [&] { answer = ChooseAxes(a, 1, 12, 2.5f); }));
  EXPECT_EQ(answer, kKeyEsc);
  SetAxesDrawn(1, 0, 0, 0);
  texts.clear();
  ASSERT_TRUE(Run("n{RET}", [&] { answer = ChooseAxes(a, 1, 12, 2.5f); }));
  EXPECT_EQ(answer, 'N');
  EXPECT_TRUE(texts.empty()) << "nothing drawn";

  // Residual axes on the sheet: the question at row 16.
  SetAxesDrawn(0, 0, 1, 0);
  Run("", [&] { ChooseAxes(a, 3, 12, 2.5f); });
  EXPECT_EQ(Text(16, 63, 17), " 新規作成[YES/NO]");
  ASSERT_TRUE(Run("{RET}", [&] { answer = ChooseAxes(a, 3, 12, 2.5f); }));
  EXPECT_EQ(answer, kKeyRet);
  EXPECT_EQ(a.Frame(3), (PlotFrame{35, 125, 25, 69}));
}

TEST_F(AxesTest, CombinedDialoguesAskOnlyTheSecondTime) {
  int answer = 0;
  Run("", [&] { answer = ChooseAxes(Axes(), 4, 12, 2.0f); });
  EXPECT_EQ(Text(20, 61, 20), "特性曲線の座標軸入力");
  EXPECT_EQ(Text(12, 63, 17), " 座標軸新規作成  ");
  Run("{RET}{RET}{RET}{CLR}3{RET}{RET}", [&] { answer = ChooseAxes(Axes(), 4, 12, 2.0f); });
  EXPECT_EQ(Text(20, 61, 20), "階調曲線の座標軸入力");
  EXPECT_EQ(Text(12, 63, 17), "新規作成 [YES/NO]");
  EXPECT_EQ(Axes().Range(1).yTop, 3) << "the first range stays confirmed";
  ASSERT_TRUE(Run("{RET*5}{RET}{RET*5}", [&] { answer = ChooseAxes(Axes(), 4, 12, 2.0f); }));
  EXPECT_EQ(answer, kKeyRet);
  EXPECT_EQ(Text(20, 61, 20), std::string(20, ' '));
  EXPECT_EQ(Axes().Frame(1), (PlotFrame{11, 68, 10, 10 + 57 * 3 / 3.5f}));
}

}  // namespace
}  // namespace tonark
