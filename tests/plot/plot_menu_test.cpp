/*
 * Tests the plot menu through PlotCurves, driven by key scripts. It checks the menu screen, the
 * sheet kind and curve count that each item leaves, where legends land, the limit of five curves
 * of one kind, erasing, and the checks CheckPlotAllowed makes before a curve is plotted. The sheet
 * member refers to the menu's live sheet, so after each Run it shows the state that run left
 * behind. ReadCurve reads back a curve that was registered on the sheet. Legends are told apart
 * from other texts only by origin 2.
 */
#include "plot/plot_menu.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/characteristic_model.h"
#include "platform/keyboard.h"
#include "plot/plot_screen.h"
#include "plotdev/plot_state.h"
#include "support/film_data_set.h"

namespace tonark {
namespace {


using testing::Film;
using testing::kFilm;

// New axes with the ranges as they stand, pen and line type as offered,
// ESC to the label dialogue that follows the curve.
constexpr const char* kNewSheet = "{RET*5}{RET}{RET}{ESC}";
// Onto the axes on the sheet: NO to the new-axes question.
constexpr const char* kSameSheet = "n{RET}{RET}{RET}{ESC}";

class PlotMenuTest : public testing::PlotScreen {
 protected:
  // The plot menu with the keys, left with ESC at the end.
  bool Plot(const DataSet& d, const std::string& keys) {
    // The closing ESC leaves the menu itself once the item's dialogues are done.
    return Run(keys + "{ESC}", [&] { PlotCurves("A:\\TONARK.HLP", d, settings); });
  }
  std::vector<const DrawnText*> Legends() const {
    std::vector<const DrawnText*> found;
    for (const DrawnText& t : texts) {
      // The tests rely on legend names being the only texts drawn with origin 2; axis titles and
      // numbers use other origins.
      if (t.origin == 2) found.push_back(&t);
    }
    return found;
  }
  SettingsRecord settings;
  const Sheet& sheet = PlotMenu().sheet;
};

TEST_F(PlotMenuTest, MenuScreen) {
  Run("", [&] { PlotCurves("A:\\TONARK.HLP", Film("A.TNK"), settings); });
  const char* items[] = {" 特性曲線        ", " 階調度曲線      ", " 残差曲線        ",
                         " 特性･階調･残差  ", " ｸﾞﾗﾌｨｯｸ消去     ", " 外部ﾌﾟﾛｯﾀ出力   "};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Text(3 + k, 63, 17), items[k]) << k + 1;
  EXPECT_TRUE(Attr(3, 63).reverse);
  EXPECT_EQ(Text(20, 1, 9), "[ESC]戻る");
  EXPECT_EQ(Text(20, 74, 6), "[HELP]");
  EXPECT_EQ(Attr(20, 74).colour, kGreen);
  // Item 6 with ESC at the destination goes back to the menu without a word.
  ASSERT_TRUE(Plot(Film("A.TNK"), "6{ESC}"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(PlotMenuTest, FirstCurveOnNewDefaultAxes) {
  ASSERT_TRUE(Plot(Film("LOWCONT.TNK"), std::string("1") + kNewSheet));
  EXPECT_EQ(sheet.sheetKind, 1);
  EXPECT_EQ(sheet.curveCount, 1);
  EXPECT_EQ(Axes().axesDrawn, (std::array<int, 4>{1, 0, 0, 0}));
  const CurveReading r = ReadCurve(1);
  EXPECT_EQ(r.curve.pointCount, 12);
  EXPECT_EQ(r.curve.fileName.trimmed(), "LOWCONT.TNK");
  // The stored file name is padded to 50 characters, and the legend name to 8.
  EXPECT_EQ(r.curve.fileName.size(), 50u);
  EXPECT_EQ(r.legendName.view(), "LOWCONT ");
  EXPECT_FLOAT_EQ(r.curve.characterSize, 2.5f);
  ASSERT_EQ(Legends().size(), 1u);
  EXPECT_EQ(Legends()[0]->text, "LOWCONT");
  // The frame's left edge is 35; add 3, then 9.3 for the line sample, then 1.25, which is half of
  // the 2.5 size. The y value is 93 − 2.5 × 1.28 = 89.8, one legend step below the top.
  EXPECT_FLOAT_EQ(Legends()[0]->x, 35 + 3 + 9.3f + 1.25f);
  EXPECT_FLOAT_EQ(Legends()[0]->y, 93 - 2.5f * 1.28f);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Text(10, 63, 17), std::string(17, ' ')) << "the panel is cleared";
}

TEST_F(PlotMenuTest, FiveCurvesOfAKindThenTheLimit) {
  const char* names[] = {"A.TNK", "B.TNK", "C.TNK", "D.TNK", "E.TNK"};
  ASSERT_TRUE(Plot(Film(names[0]), std::string("1") + kNewSheet));
  for (int k = 1; k < 5; ++k) {
    texts.clear();
    ASSERT_TRUE(Plot(Film(names[k]), std::string("1") + kSameSheet)) << k;
    EXPECT_EQ(sheet.curveCount, k + 1);
    if (k == 2) {
      // The third legend: (38.0, 93 - 3 x 2.5 x 1.28 = 83.4), name beyond
      // the 9.3 line sample and half a character size.
      ASSERT_EQ(Legends().size(), 1u);
      EXPECT_EQ(Legends()[0]->text, "C");
      EXPECT_FLOAT_EQ(Legends()[0]->x, 38.0f + 9.3f + 1.25f);
      EXPECT_NEAR(Legends()[0]->y, 83.4f, 1e-4);
    }
  }
  EXPECT_EQ(ReadCurve(5).legendName.view(), "E       ");

  // The sixth is refused before anything is asked or drawn.
  texts.clear();
  // With five curves of kind 1 on the sheet, choosing kind 1 again gives the red message and
  // nothing else.
  ASSERT_TRUE(Plot(Film("F.TNK"), "1"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "同種類の曲線は５本までしかプロットできません.");
  EXPECT_EQ(messages[0].colour, kRed);
  EXPECT_EQ(sheet.curveCount, 5);
  EXPECT_TRUE(texts.empty());

  // Another kind is allowed and starts a new sheet.
  ASSERT_TRUE(Plot(Film("F.TNK"), std::string("2") + kNewSheet));
  EXPECT_EQ(sheet.sheetKind, 2);
  EXPECT_EQ(sheet.curveCount, 1);
  EXPECT_EQ(Axes().axesDrawn, (std::array<int, 4>{0, 1, 0, 0}));
}

TEST_F(PlotMenuTest, EscAtThePenChoiceLeavesEmptyAxes) {
  // Five RETs accept the ranges and ESC at the pen choice leaves drawn axes with a curve count of
  // 0.
  ASSERT_TRUE(Plot(Film("A.TNK"), "1{RET*5}{ESC}"));
  EXPECT_EQ(sheet.sheetKind, 1);
  EXPECT_EQ(sheet.curveCount, 0);
  EXPECT_NE(Find("LOG RELATIVE EXPOSURE"), nullptr);
  EXPECT_TRUE(Legends().empty());
  EXPECT_EQ(ReadCurve(1).curve.pointCount, 0) << "nothing registered";
  // The next curve goes onto those axes as the first.
  ASSERT_TRUE(Plot(Film("B.TNK"), std::string("1") + kSameSheet));
  EXPECT_EQ(sheet.curveCount, 1);
  EXPECT_EQ(ReadCurve(1).legendName.view(), "B       ");
  // ESC in the axes dialogue changes nothing.
  ASSERT_TRUE(Plot(Film("C.TNK"), "1{ESC}{ESC}"));
  EXPECT_EQ(sheet.curveCount, 1);
}

TEST_F(PlotMenuTest, EraseEndsTheSheet) {
  // Residual axes have no range dialogue: pen and line type, then erase.
  ASSERT_TRUE(Plot(Film("A.TNK"), "3{RET}{RET}{ESC}5"));
  // Erasing sets the kind to 0 and the curve count to −1, the same pair that CheckCase uses for an
  // empty sheet.
  EXPECT_EQ(sheet.sheetKind, 0);
  EXPECT_EQ(sheet.curveCount, -1);
  EXPECT_EQ(Axes().axesDrawn, (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(tonark::Plot().coordinateMode, kNormalisedUnits);
  // Residual axes are no longer on the sheet: no question next time.
  texts.clear();
  // Because no residual axes remain, item 3 goes straight to the pen panel.
  Run("3", [&] { PlotCurves("A:\\TONARK.HLP", Film("A.TNK"), settings); });
  EXPECT_EQ(Text(10, 63, 11), "   ペン選択");
}

TEST_F(PlotMenuTest, CombinedSheetHasThreeLegendsPerCurveAtSizeTwo) {
  settings.characterSize = 2.5f;
  ASSERT_TRUE(Plot(Film("MEDICAL.TNK"), "4{RET*5}{RET}{RET*5}{RET}{RET}{ESC}"));
  EXPECT_EQ(sheet.sheetKind, 4);
  EXPECT_EQ(Axes().axesDrawn, (std::array<int, 4>{0, 0, 0, 1}));
  ASSERT_EQ(Legends().size(), 3u);
  // Each legend is 2 × 1.28 = 2.56 below its frame's top, and its x is the frame's left edge + 3 +
  // 9.3 + 1, half of size 2.
  const float y[] = {Axes().Frame(1).yTop - 2.56f, 97 - 2.56f, 38.5f - 2.56f};
  const float x[] = {11 + 3 + 9.3f + 1, 83 + 3 + 9.3f + 1, 83 + 3 + 9.3f + 1};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Legends()[static_cast<std::size_t>(k)]->text, "MEDICAL");
    EXPECT_FLOAT_EQ(Legends()[static_cast<std::size_t>(k)]->x, x[k]) << k;
    EXPECT_NEAR(Legends()[static_cast<std::size_t>(k)]->y, y[k], 1e-4) << k;
    EXPECT_FLOAT_EQ(Legends()[static_cast<std::size_t>(k)]->height, 2.0f);
  }
  EXPECT_FLOAT_EQ(ReadCurve(1).curve.characterSize, 2.0f);
  EXPECT_FLOAT_EQ(settings.characterSize, 2.5f) << "put back";
}

TEST_F(PlotMenuTest, NoLegendWithoutAFileNameOrWithTheSettingOff) {
  DataSet unsaved = Film("");
  // With a name made entirely of NUL characters, LegendName gives blanks, and no legend is drawn
  // although the curve still counts.
  unsaved.fileName = FileName{};  // never loaded or saved: all NUL
  ASSERT_TRUE(Plot(unsaved, std::string("1") + kNewSheet));
  EXPECT_TRUE(Legends().empty());
  EXPECT_EQ(sheet.curveCount, 1);
  settings.lineTypeLabel = 0;
  ASSERT_TRUE(Plot(Film("A.TNK"), std::string("1") + "{RET}" + kNewSheet));
  EXPECT_TRUE(Legends().empty());
  EXPECT_EQ(sheet.legendOn, 0);
}

TEST_F(PlotMenuTest, DataSetWithoutParametersIsPlottedAsPoints) {
  DataSet d = Film("RAW.TNK");
  // Zeroed parameters with fitStatus 1 give only the yellow not-computed message, and the curve is
  // still registered with amplitude 0.
  d.parameters = ModelParameters{};
  d.fitStatus = 1;
  ASSERT_TRUE(Plot(d, std::string("1") + kNewSheet));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "パラメータ未計算. 曲線のプロットはできません.");
  EXPECT_EQ(messages[0].colour, kYellow);
  EXPECT_EQ(sheet.curveCount, 1);
  EXPECT_EQ(ReadCurve(1).curve.parameters.amplitude, 0.0);
}

struct CheckCase {
  int fitStatus, modified, sheetKind, chosenKind, curveCount;
  bool parameters;
  // refused is the value CheckPlotAllowed is expected to return.
  int refused;
  std::vector<int> messages;  // 1..4 as numbered in the program
};
TEST_F(PlotMenuTest, CheckPlotAllowedMessages) {
  const char* texts[] = {"", "パラメータが未収束のデータです.",
                         "データ編集後，磁気ディスク未記録データです.",
                         "同種類の曲線は５本までしかプロットできません.",
                         "パラメータ未計算. 曲線のプロットはできません."};
  // Aligned by index with texts; index 0 is unused, so message numbers 1 to 4 index both arrays
  // directly.
  const int colours[] = {0, kYellow, kYellow, kRed, kYellow};
  // In the last case, three messages appear in order: 2 for the modified data, 3 for a sixth curve
  // of kind 3, and 4 for missing parameters, which also replaces 1. The result is refused.
  const CheckCase cases[] = {
      {0, 0, 0, 1, -1, true, 0, {}},
      {0, 1, 0, 1, -1, true, 0, {2}},
      {0, 0, 1, 1, 5, true, 1, {3}},
      {0, 0, 1, 2, 5, true, 0, {}},  // another kind: no limit
      {0, 0, 1, 1, 4, true, 0, {}},
      {1, 0, 0, 1, -1, true, 0, {1}},
      {1, 0, 0, 1, -1, false, 0, {4}},  // not computed wins over not converged
      {1, 1, 3, 3, 5, false, 1, {2, 3, 4}},
  };
  for (const CheckCase& c : cases) {
    int refused = -1;
    const ModelParameters p = c.parameters ? kFilm : ModelParameters{};
    Run("", [&] {
      // The 5 is the per-kind limit: with a curveCount of 4 the curve is allowed, and with 5 it is
      // refused.
      refused = CheckPlotAllowed(c.fitStatus, c.modified, c.sheetKind, c.chosenKind, c.curveCount,
                                 5, p);
    });
    EXPECT_EQ(refused, c.refused);
    ASSERT_EQ(messages.size(), c.messages.size());
    for (std::size_t k = 0; k < c.messages.size(); ++k) {
      EXPECT_EQ(messages[k].text, texts[c.messages[k]]);
      EXPECT_EQ(messages[k].colour, colours[c.messages[k]]);
      EXPECT_EQ(messages[k].ms, 1500);
    }
    // Row 20 is blanked after each message's 1500 ms.
    EXPECT_EQ(Row(20), std::string(80, ' ')) << "cleared afterwards";
  }
}

// LegendName keeps the part before the first point, padded to 8 characters and cut at 8. A name
// with no point, one that starts with a point, or one made of NULs gives eight blanks.
TEST(LegendNames, PartBeforeTheFirstPoint) {
  EXPECT_EQ(LegendName("LOWCONT.TNK ").view(), "LOWCONT ");
  EXPECT_EQ(LegendName("ABCDEFGHIJ.T").view(), "ABCDEFGH");
  EXPECT_EQ(LegendName("NONAME      ").view(), "        ");
  EXPECT_EQ(LegendName(".TNK        ").view(), "        ");
  EXPECT_EQ(LegendName(std::string(12, '\0')).view(), "        ");
}

}  // namespace
}  // namespace tonark
