// The label dialogue after a curve, driven with key scripts: what each way
// through it stores, the counts the plotter replay goes by, the full
// store, the sheet left intact by the crosshair and the rubber band, the
// settings panel and the reference-position chooser.
#include "plot/label_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/labels.h"
#include "plot/sheet.h"
#include "plot/plot_screen.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"

namespace tonark {
namespace {

constexpr float kHeight = 2.5f;

class LabelDialogueTest : public testing::PlotScreen {
 protected:
  void SetUp() override {
    PlotScreen::SetUp();
    // As the plot menu leaves it after a curve: normalised units, the pen
    // at (50, 50) (dot 170, 209), the sheet's character size.
    UseNormalisedCoordinates();
    PlotMove(50, 50);
    SetCharHeight(kHeight);
  }
  bool Dialogue(int first, const std::string& keys) {
    return Run(keys, [&] {
      EditPlotLabels(store, first == 0 ? LabelSheet::kNew : LabelSheet::kSame);
    });
  }
  // The plot area of page 1, dot for dot.
  static std::vector<std::uint8_t> PlotArea() {
    std::vector<std::uint8_t> dots;
    const GraphicsPage& page = Machine().graphics.pages[0];
    for (int y = kScreenArea.y1; y <= kScreenArea.y2; ++y) {
      for (int x = kScreenArea.x1; x <= kScreenArea.x2; ++x) dots.push_back(page.At(x, y));
    }
    return dots;
  }
  // What the sheet draws of dialogue d's entries.
  std::vector<std::string> Replay(int dialogue) {
    texts.clear();
    DrawDialogueLabels(store, dialogue);
    std::vector<std::string> drawn;
    for (const DrawnText& t : texts) drawn.push_back(t.text);
    return drawn;
  }
  LabelStore& store = CurrentSheet().labels;
  LabelDialogueSettings& settings = Labels().settings;
};

struct DialogueCase {
  const char* name;
  int arrowMode;  // the mode the dialogue starts in
  const char* keys;
  std::vector<std::pair<int, std::string>> entries;  // kind and text of each
};

TEST_F(LabelDialogueTest, WhatEachWayThroughTheDialogueStores) {
  const DialogueCase cases[] = {
      {"two texts, one under the other", 0, "{RET}ONE{RET}{RET}TWO{RET}{ESC}",
       {{kTextLabel, "ONE"}, {kTextLabel, "TWO"}}},
      {"a text, then arrows chosen in the settings", 0,
       "{RET}ONE{RET}{HELP}17{RET}{RET}TIP{RET}{ESC}", {{kTextLabel, "ONE"}, {kArrowLabel, "TIP"}}},
      {"an arrow, then texts chosen in the settings", 1, "{RET}{RET}TIP{RET}{HELP}17{RET}ONE{RET}{ESC}",
       {{kArrowLabel, "TIP"}, {kTextLabel, "ONE"}}},
      {"an arrow whose text is left with ESC", 1, "{RET}{RET}GONE{ESC}{ESC}", {}},
      {"an arrow with an empty text", 1, "{RET}{RET}{RET}{ESC}", {{kArrowLabel, ""}}},
      {"a text left empty", 0, "{RET}{RET}{ESC}", {}},
      {"a text cancelled with ESC", 0, "{RET}AB{ESC}{ESC}", {}},
      {"another key goes on with the text", 0, "{RET}AB{UP}CD{RET}{ESC}", {{kTextLabel, "ABCD"}}},
      {"the tail given up goes back to the tip", 1, "{RET}{ESC}{ESC}", {}},
  };
  for (const DialogueCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartLabelSheet(store);
    settings.arrowMode = c.arrowMode;
    UseNormalisedCoordinates();
    PlotMove(50, 50);
    ASSERT_TRUE(Dialogue(1, c.keys));
    ASSERT_EQ(store.entryCount, static_cast<int>(c.entries.size()));
    EXPECT_EQ(store.dialogueCount, 1);
    EXPECT_EQ(store.dialogueEntryCounts[0], store.entryCount) << "all in the one dialogue";
    for (std::size_t k = 0; k < c.entries.size(); ++k) {
      EXPECT_EQ(store.entries[k].kind, c.entries[k].first) << k;
      EXPECT_EQ(store.entries[k].text.trimmed(), c.entries[k].second) << k;
    }
  }
}

TEST_F(LabelDialogueTest, TwoCurvesAndTheReplayOfTheirDialogues) {
  // First curve of a sheet: two texts, one under the other.
  ASSERT_TRUE(Dialogue(0, "{RET}ONE{RET}{RET}TWO{RET}{ESC}"));
  ASSERT_EQ(store.entryCount, 2);
  const LabelEntry& one = store.entries[0];
  const LabelEntry& two = store.entries[1];
  EXPECT_FLOAT_EQ(one.x, 50);
  EXPECT_FLOAT_EQ(one.y, 50);
  EXPECT_FLOAT_EQ(two.x, 50);
  // One line feed (1.5 heights) below, on the dot the crosshair stood on.
  EXPECT_NEAR(two.y, 157 / 3.4f, 1e-4);
  EXPECT_FLOAT_EQ(one.height, kHeight);
  EXPECT_EQ(one.origin, 2);
  ASSERT_NE(Find("ONE"), nullptr) << "drawn at once";
  // Second curve: no label.
  ASSERT_TRUE(Dialogue(1, "{ESC}"));
  EXPECT_EQ(store.dialogueCount, 2);
  EXPECT_EQ(store.dialogueEntryCounts[0], 2);
  EXPECT_EQ(store.dialogueEntryCounts[1], 0);

  // The plotter asks once after each curve; a second output is the same.
  using Drawn = std::vector<std::string>;
  for (int output = 1; output <= 2; ++output) {
    EXPECT_EQ(Replay(1), (Drawn{"ONE", "TWO"})) << output;
    EXPECT_EQ(Replay(2), Drawn{}) << output;
  }
  // A new sheet starts the store afresh.
  ASSERT_TRUE(Dialogue(0, "{ESC}"));
  EXPECT_EQ(store.entryCount, 0);
  EXPECT_EQ(store.dialogueCount, 1);
}

TEST_F(LabelDialogueTest, TheDialogueStartsWithTheSettingsOfTheLastEntry) {
  ASSERT_TRUE(Dialogue(0, "{ESC}"));
  EXPECT_FLOAT_EQ(Plot().charAngle, 0);
  EXPECT_EQ(Plot().charOrigin, 2);
  EXPECT_FLOAT_EQ(Plot().charHeight, kHeight) << "the sheet's size, as the plot menu set it";
  EXPECT_EQ(Text(10, 63, 17), " ラベル用設定値  ");

  int entries = 0;
  LabelEntry turned;
  turned.height = 4;
  turned.angle = 90;
  turned.origin = 5;
  StoreLabelEntry(store, turned, entries);
  EndLabelDialogue(store, entries);
  ASSERT_TRUE(Dialogue(1, "{ESC}"));
  EXPECT_FLOAT_EQ(Plot().charHeight, 4);
  EXPECT_FLOAT_EQ(Plot().charAngle, 90);
  EXPECT_EQ(Plot().charOrigin, 5);
  EXPECT_EQ(Text(14, 73, 7), "[  4.0]");
  EXPECT_EQ(Text(15, 73, 7), "[ 90.0]");
}

TEST_F(LabelDialogueTest, TheTenthEntryEndsTheDialogueAndTheNextOneAtOnce) {
  int entries = 0;
  for (int i = 1; i <= kMaxLabelEntries - 1; ++i) {
    LabelEntry e;
    e.text.Assign(std::to_string(i));
    StoreLabelEntry(store, e, entries);
  }
  EndLabelDialogue(store, entries);
  ASSERT_TRUE(Dialogue(1, "{RET}TEN{RET}")) << "ends without ESC";
  EXPECT_EQ(store.entryCount, 10);
  EXPECT_EQ(store.dialogueEntryCounts[1], 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "これ以上の矢印線･文字列入力は不可能．");
  EXPECT_EQ(messages[0].colour, kRed);
  EXPECT_EQ(messages[0].ms, 1500);
  EXPECT_EQ(Row(20), std::string(80, ' ')) << "cleared after the buzzer";

  // The next curve's dialogue: no panel, no crosshair, the message at once.
  const auto before = PlotArea();
  ASSERT_TRUE(Dialogue(1, ""));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].colour, kRed);
  EXPECT_EQ(store.entryCount, 10);
  EXPECT_EQ(store.dialogueCount, 3);
  EXPECT_EQ(store.dialogueEntryCounts[2], 0);
  EXPECT_EQ(PlotArea(), before);
}

TEST_F(LabelDialogueTest, CrosshairAndRubberBandLeaveTheSheetAsItWas) {
  // Something on the sheet for the crosshair and the band to cross.
  SelectPen(1);
  PlotMove(20, 20);
  PlotDraw(120, 80);
  PlotMove(50, 50);
  const auto sheet = PlotArea();
  const char* scripts[] = {
      // texts: moves, a text begun then cancelled, the settings, CLR
      "{HOLD S-RIGHT 5}{RET}AB{UP}{ESC}{HELP}7{HOLD LEFT 3}{CLR}{HOLD C-UP 2}{ESC}",
      // arrows: the band moved every way, given up, the settings, CLR
      "{HOLD UP 4}{RET}{HOLD S-RIGHT 6}{HOLD C-DOWN 3}{HOLD S-LEFT 40}{COPY}{ESC}{HOLD LEFT 2}"
      "{HELP}7{CLR}{ESC}",
  };
  for (int mode = 0; mode <= 1; ++mode) {
    settings.arrowMode = mode;
    ASSERT_TRUE(Dialogue(1, scripts[mode])) << mode;
    EXPECT_EQ(store.entryCount, 0);
    EXPECT_TRUE(PlotArea() == sheet) << "mode " << mode;
  }
}

TEST_F(LabelDialogueTest, AnArrowFromItsTipToWhereTheBandEnded) {
  settings.arrowMode = 1;
  // The band starts 10 units above and right of the tip; two dots right
  // make the shaft's angle 43.4 degrees, shown on the message row.
  EXPECT_FALSE(Dialogue(1, "{RET}{HOLD RIGHT 2}"));
  EXPECT_EQ(Text(20, 1, 33), "[RET]終端決定 [ESC]先端 [  43.4ﾟ]");
  // The tip is found again after ESC; RET ends the band.
  store = LabelStore{};
  ASSERT_TRUE(Dialogue(1, "{RET}{ESC}{RET}{HOLD RIGHT 2}{RET}NOTE{RET}{ESC}"));
  ASSERT_EQ(store.entryCount, 1);
  const LabelEntry& arrow = store.entries[0];
  EXPECT_FLOAT_EQ(arrow.x, 50);
  EXPECT_FLOAT_EQ(arrow.y, 50);
  EXPECT_NEAR(arrow.x2, (170 + 34 + 2) / 3.4f, 1e-4);
  EXPECT_NEAR(arrow.y2, 60, 1e-4);
  EXPECT_EQ(arrow.text.trimmed(), "NOTE");
  const DrawnText* note = Find("NOTE");
  ASSERT_NE(note, nullptr);
  EXPECT_NEAR(note->x, arrow.x2 + 2.777778f + 0.833333f, 1e-3) << "beyond the tail";
  EXPECT_NEAR(note->y, 60, 1e-4);
}

TEST_F(LabelDialogueTest, AnArrowWhoseTextIsLeftWithEscStaysOnTheScreenOnly) {
  settings.arrowMode = 1;
  const auto before = PlotArea();
  ASSERT_TRUE(Dialogue(0, "{RET}{RET}GONE{ESC}{ESC}"));
  EXPECT_FALSE(PlotArea() == before) << "drawn";
  EXPECT_EQ(store.entryCount, 0);
  EXPECT_EQ(store.dialogueCount, 1);
  EXPECT_TRUE(Replay(1).empty()) << "not for the plotter";
}

TEST_F(LabelDialogueTest, TheSettingsPanel) {
  settings = LabelDialogueSettings{0, 3, 1};
  SetCharOrigin(2);
  Run("", [&] { ShowLabelSettings(settings); });
  const char* rows[] = {" ラベル用設定値  ", " 矢印有無     無 ", " 矢印ﾍﾟﾝ       3 ",
                        " 文字ﾍﾟﾝ       1 ", " 文字ｻｲｽﾞ [  2.5]", " ﾗﾍﾞﾙ方向 [  0.0]",
                        " 基準位置      2 ", " 設定終了        "};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Text(10 + k, 63, 17), rows[k]) << 10 + k;
  EXPECT_EQ(Attr(11, 63).colour, Layout().highlightColour);
  EXPECT_EQ(Attr(11, 73).colour, kWhite);
}

struct SettingsCase {
  const char* keys;
  float height, angle;
  int origin, arrowMode, arrowPen;
};

TEST_F(LabelDialogueTest, SettingsKeys) {
  const SettingsCase cases[] = {
      // ↓ onto the height edits it at once; -2.5 is taken as 2.5, RET stays
      // in the field, ↓ goes on to the direction.
      {"{DOWN*4}-2.5{RET}{DOWN}30{RET}{DOWN}{ESC}{RET}", 2.5f, 30, 2, 0, 1},
      // ESC in a number field keeps the old value; ↑ leaves upwards.
      {"{DOWN*4}7{ESC}{UP}{ESC}{RET}", kHeight, 0, 2, 0, 1},
      // A typed value left with ↓ or ↑ is taken as RET takes it.
      {"{DOWN*4}3.5{DOWN}45{DOWN}{ESC}{RET}", 3.5f, 45, 2, 0, 1},
      {"1{ESC}{RET}", kHeight, 0, 2, 1, 1},        // a digit chooses its item
      {"6{UP}{RET}7", kHeight, 0, 1, 0, 1},        // the chooser
      {"6{UP}{ESC}7", kHeight, 0, 2, 0, 1},        // the chooser cancelled
      {"2{DOWN}{DOWN}{RET}7", kHeight, 0, 2, 0, 3},  // the arrow pen
      {"{ESC}{RET}", kHeight, 0, 2, 0, 1},        // ESC puts the bar on the end
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.keys);
    settings = LabelDialogueSettings{};
    SetCharHeight(kHeight);
    SetCharAngle(0);
    SetCharOrigin(2);
    ASSERT_TRUE(Run(c.keys, [&] { EditLabelSettings(settings); }));
    EXPECT_FLOAT_EQ(Plot().charHeight, c.height);
    EXPECT_FLOAT_EQ(Plot().charAngle, c.angle);
    EXPECT_EQ(Plot().charOrigin, c.origin);
    EXPECT_EQ(settings.arrowMode, c.arrowMode);
    EXPECT_EQ(settings.arrowPen, c.arrowPen);
  }
  // Still in the height field after RET, shown as stored.
  EXPECT_FALSE(Run("{DOWN*4}-2.5{RET}", [&] { EditLabelSettings(settings); }));
  EXPECT_EQ(Text(14, 73, 7), "[  2.5]");
  EXPECT_TRUE(Attr(14, 63).reverse);
}

TEST_F(LabelDialogueTest, TheChooserMovesTheBoxAndWraps) {
  const struct {
    int start;
    const char* keys;
    int chosen;
  } cases[] = {
      {1, "{UP}{RET}", 3},    {7, "{LEFT}{RET}", 1},        {3, "{DOWN}{RET}", 1},
      {1, "{RIGHT}{RET}", 7}, {5, "{UP}{LEFT}{RET}", 7},    {9, "{DOWN}{RIGHT}{RET}", 4},
      {2, "{ESC}", kKeyEsc},  {9, "{COPY}x{RET}", 9},       {0, "{RET}", 1},
  };
  for (const auto& c : cases) {
    int chosen = -1;
    ASSERT_TRUE(Run(c.keys, [&] { chosen = ChooseReferencePosition(c.start); })) << c.keys;
    EXPECT_EQ(chosen, c.chosen) << c.start << " " << c.keys;
  }
  // The box in the text pen's colour (pen 3: colour 2), above the cross
  // for 1, below it for 3; the old box is gone.
  SelectPen(3);
  const int centre = 489 + (636 - 489) / 2;
  EXPECT_FALSE(Run("{UP}", [&] { ChooseReferencePosition(1); }));
  EXPECT_EQ(Text(13, 63, 13), " 文字基準位置");
  EXPECT_EQ(Text(13, 77, 2), " 3");
  EXPECT_EQ(Dot(1, centre + 20, 90), 2);
  EXPECT_EQ(Dot(1, centre + 20, 105), 0);
  EXPECT_EQ(Dot(1, centre - 40, 98), 15) << "the cross's horizontal line";
}

}  // namespace
}  // namespace tonark
