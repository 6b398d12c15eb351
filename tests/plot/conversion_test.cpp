// The exposure conversion driven with key scripts: the start point, the
// point walked along the curve, the typed values and their limits, the
// diagram's range, and the plot sheet left alone.
#include "plot/conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/characteristic_model.h"
#include "platform/keyboard.h"
#include "plot/plot_screen.h"
#include "plotdev/plot_state.h"

namespace tonark {
namespace {

// amplitude 0.5 and dmin 0.2: DMAX 1.7, the start at density 0.85.
constexpr ModelParameters kFilm{0.5, 1.0, 2.0, 0.3, 1.5, 0.05, 1.2, 0.2};
// The default range as offered: the four fields and the end item.
constexpr const char* kRange = "{RET*5}";

class ConversionTest : public testing::PlotScreen {
 protected:
  // Runs the conversion; true when it returned before the keys ran out.
  bool Convert(const std::string& keys, const ModelParameters& p = kFilm) {
    return Run(keys, [&] { ConvertExposure(p, "FILM.TNK    "); });
  }
  static std::vector<std::uint8_t> Page(int page) {
    return Machine().graphics.pages[static_cast<std::size_t>(page - 1)].dots;
  }
  // The plot area of a page (the side panel is shared by every dialogue).
  static std::vector<std::uint8_t> PlotArea(int page) {
    std::vector<std::uint8_t> dots;
    const GraphicsPage& p = Machine().graphics.pages[static_cast<std::size_t>(page - 1)];
    for (int y = kScreenArea.y1; y <= kScreenArea.y2; ++y) {
      for (int x = kScreenArea.x1; x <= kScreenArea.x2; ++x) dots.push_back(p.At(x, y));
    }
    return dots;
  }
  // The shown value of row 14 (exposure), 15 (log E), 16 (D) or 17 (G).
  static std::string Value(int row) { return Text(row, 70, row == 14 ? 9 : 6); }
};

TEST_F(ConversionTest, StartsAtHalfTheMaximumDensityOnTheWorkPage) {
  const auto sheet = PlotArea(1);
  EXPECT_FALSE(Convert(kRange));
  EXPECT_EQ(Value(16), " 0.850");
  EXPECT_EQ(Plot().plotPageShown, 0) << "the work page";
  EXPECT_TRUE(PlotArea(1) == sheet) << "the plot sheet is left alone";
  // The values belong together: E = 10^log E, D and G the model's.
  const double e = std::stod(Value(14));
  EXPECT_NEAR(std::log10(e), std::stod(Value(15)), 0.0006);
  const DensityAndGradient at = ModelDensityAndGradient(kFilm, e);
  EXPECT_NEAR(at.density, 0.85, 0.0006);
  EXPECT_NEAR(at.gradient, std::stod(Value(17)), 0.002);
  EXPECT_NEAR(Conversion().crossY, 0.85f, 1e-4);

  EXPECT_EQ(Text(14, 63, 17).substr(0, 10), "露光量[");
  EXPECT_EQ(Text(17, 63, 7), "階調度[");
  EXPECT_EQ(Attr(14, 63).colour, Layout().highlightColour);
  EXPECT_EQ(Attr(16, 68).colour, Layout().highlightColour);
  EXPECT_EQ(Attr(17, 63).colour, kWhite) << "the gradient is only shown";
  EXPECT_EQ(Text(20, 1, 24), "[ESC]戻る [HELP]数値入力");
  EXPECT_NE(Find("FILM.TNK"), nullptr) << "the file name in the diagram";
}

TEST_F(ConversionTest, WalkingWithShiftStopsAtTheMarginAndTheCrossAtTheEdge) {
  const std::string from345 = std::string(kRange) + "{HELP}{DOWN}3.45{RET}{ESC}";
  const struct {
    int steps;
    const char* logE;
  } cases[] = {{1, " 3.470"}, {2, " 3.490"}, {62, " 4.690"}, {63, " 4.700"}, {70, " 4.700"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(Convert(from345 + "{S-RIGHT*" + std::to_string(c.steps) + "}"));
    EXPECT_EQ(Value(15), c.logE) << c.steps;
  }
  // From 3.5 on the crosshair stands on the frame's right edge.
  Convert(from345 + "{S-RIGHT*8}");
  const auto atEdge = Page(2);
  Convert(from345 + "{S-RIGHT*70}");
  EXPECT_TRUE(Page(2) == atEdge);
  Convert(from345 + "{S-RIGHT*2}");
  EXPECT_FALSE(Page(2) == atEdge);
  // Plain and CTRL steps, downwards too.
  Convert(from345 + "{RIGHT}{RIGHT}{C-LEFT}");
  EXPECT_EQ(Value(15), " 3.454");
  Convert(std::string(kRange) + "{HELP}{DOWN}-1.1{RET}{ESC}{S-DOWN*10}");
  EXPECT_EQ(Value(15), "-1.200");
}

TEST_F(ConversionTest, TheCrosshairLeavesNoTraceWhenItMoves) {
  Convert(kRange);
  const auto start = Page(2);
  Convert(std::string(kRange) + "{RIGHT*3}{LEFT*3}{S-UP}{S-DOWN}{COPY}");
  EXPECT_TRUE(Page(2) == start);
}

struct TypedCase {
  const char* keys;     // after HELP, in the exposure field
  const char* message;  // "" when accepted
  int row;
  const char* shown;  // the value in `row` afterwards
};

TEST_F(ConversionTest, TypedValuesAndTheirLimits) {
  // Between two cases the values from the start point stand again.
  Convert(kRange);
  const std::string startE = Value(14);
  const TypedCase cases[] = {
      {"{DOWN}4.7{RET}", "", 15, " 4.700"},
      {"{DOWN}4.71{RET}", "数値が大きすぎます.", 15, nullptr},
      {"{DOWN}-1.2{RET}", "", 15, "-1.200"},
      {"{DOWN}-1.21{RET}", "数値が小さすぎます.", 15, nullptr},
      {"0.0631{RET}", "", 14, "6.310E-02"},
      {"0.06{RET}", "数値が小さすぎます.", 14, nullptr},
      {"1E5{RET}", "数値が大きすぎます.", 14, nullptr},
      // No logarithm: refused as below the range (a negative exposure does
      // not fit the field and is refused by the field editor).
      {"0{RET}", "数値が小さすぎます.", 14, nullptr},
      // The density field is above the exposure: the gradient is skipped.
      {"{UP}1.7{RET}", "数値が大きすぎます.", 16, nullptr},
      {"{UP}1.9{RET}", "数値が大きすぎます.", 16, nullptr},
      {"{UP}0.2{RET}", "数値が小さすぎます.", 16, nullptr},
      {"{UP}1.2{RET}", "", 16, " 1.200"},
      {"{DOWN}{DOWN}0.6{RET}", "", 16, " 0.600"},
      // Accepted, but the model stays above it within the diagram's
      // exposures: the search ends at the upper end, 10^3.5.
      {"{DOWN}{DOWN}0.21{RET}", "", 15, " 3.500"},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_FALSE(Convert(std::string(kRange) + "{HELP}" + c.keys));
    if (*c.message == '\0') {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(Value(c.row), c.shown);
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].text, c.message);
      EXPECT_EQ(messages[0].colour, kRed);
      EXPECT_EQ(messages[0].ms, 1500);
      EXPECT_EQ(Value(14), startE) << "the current values are kept";
      EXPECT_EQ(Value(16), " 0.850");
    }
    EXPECT_EQ(Text(20, 1, 9), "[ESC]戻る");
  }
  // The field editor's rules: a refused key is named; the first key typed
  // replaces the value shown (the field holds 3.5, "4" makes it 4).
  EXPECT_FALSE(Convert(std::string(kRange) + "{HELP}{DOWN}x"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "数字と + - . E のみ入力できます.");
  EXPECT_FALSE(Convert(std::string(kRange) + "{HELP}{DOWN}3.5{RET}4{RET}"));
  EXPECT_EQ(Value(15), " 4.000");
  // ESC leaves the typed entry, ESC again the conversion.
  EXPECT_TRUE(Convert(std::string(kRange) + "{HELP}{ESC}{ESC}"));
}

TEST_F(ConversionTest, ValueStatusAtTheLimits) {
  const AxisRange range{0.0f, 3.5f, 0.0f, 4.0f};
  const AxisRange reversed{3.5f, 0.0f, 0.0f, 4.0f};
  const struct {
    int field;
    double value;
    int status;
    const AxisRange* r;
  } cases[] = {
      {2, 4.7, 0, &range},          {2, 4.7001, 2, &range},      {2, -1.2, 0, &range},
      {2, -1.2001, 1, &range},      {1, 0.0631, 0, &range},      {1, 0.0630, 1, &range},
      {1, 0.0, 1, &range},          {1, -1.0, 1, &range},        {1, HUGE_VAL, 2, &range},
      {1, std::pow(10.0, 4.7), 0, &range},                       {3, 0.2, 1, &range},
      {3, 0.2001, 0, &range},       {3, 1.6999, 0, &range},      {3, 1.7, 2, &range},
      {2, 4.7, 0, &reversed},       {2, -1.2, 0, &reversed},     {2, 4.71, 2, &reversed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConversionValueStatus(c.field, kFilm, *c.r, c.value), c.status)
        << c.field << " " << c.value;
  }
}

TEST_F(ConversionTest, WithoutParametersNothingHappens) {
  const auto work = Page(2);
  EXPECT_TRUE(Convert("", ModelParameters{}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "パラメータ未計算．換算計算不可能");
  EXPECT_EQ(messages[0].colour, kRed);
  EXPECT_EQ(messages[0].ms, 1500);
  EXPECT_EQ(Plot().plotPageShown, 1);
  EXPECT_EQ(Page(2), work);
}

TEST_F(ConversionTest, TheRangeDialogue) {
  // ESC leaves at once, nothing drawn.
  EXPECT_TRUE(Convert("{ESC}"));
  EXPECT_EQ(Plot().plotPageShown, 1);
  // Limits whose power of ten is no usable double are refused with the
  // dialogue's message; it starts again as it began, without a question
  // about axes to keep.
  EXPECT_FALSE(Convert("400{RET*5}"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.ends_with("座標設定値・不適当"));
  EXPECT_EQ(Text(12, 63, 17), " 座標軸新規作成  ");
  EXPECT_EQ(Conversion().range, (AxisRange{0.0f, 3.5f, 0.0f, 4.0f}));

  const struct {
    AxisRange range;
    bool usable;
  } cases[] = {
      {{0, 3.5f, 0, 4}, true},       {{-306, 3.5f, 0, 4}, true},  {{-307, 3.5f, 0, 4}, false},
      {{0, 307, 0, 4}, true},        {{0, 307.2f, 0, 4}, false},  {{307.2f, 0, 0, 4}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExposureRangeUsable(c.range), c.usable) << c.range.xLeft << " " << c.range.xRight;
  }

  // The range typed is offered next time; one whose x limits add up to 0
  // is replaced by the default.
  EXPECT_FALSE(Convert("{DOWN}2{RET*4}"));
  EXPECT_EQ(Conversion().range, (AxisRange{0.0f, 2.0f, 0.0f, 4.0f}));
  EXPECT_FALSE(Convert(""));
  EXPECT_EQ(Text(14, 63, 17), "X軸右端[     2.0]");
  Conversion().range = AxisRange{-1.5f, 1.5f, 0.0f, 4.0f};
  EXPECT_FALSE(Convert(""));
  EXPECT_EQ(Text(14, 63, 17), "X軸右端[     3.5]");
}

TEST_F(ConversionTest, ADensityFoundOverManyDecades) {
  // -60 to 60: the bisection on the exposure gives up in 50 halvings; the
  // point is still found.
  EXPECT_FALSE(Convert("-60{RET}60{RET}{RET*3}"));
  EXPECT_EQ(Value(16), " 0.850");
  EXPECT_NEAR(ExposureOnCurve(kFilm, 0.85, 1e-60, 1e60), std::stod(Value(14)), 0.01);
}

}  // namespace
}  // namespace tonark
