/*
 * Tests the label store without the dialogue: entries are added with StoreLabelEntry against a
 * counter kept for one dialogue, EndLabelDialogue closes each dialogue with that counter, and
 * DrawDialogueLabels replays a single dialogue by its 1-based number. The PlotScreen fixture
 * collects drawn texts in texts, which Replay clears first so that each call sees only one
 * dialogue's output. The cases cover the counts kept per dialogue, each entry's own settings on
 * replay, the entry limit, a new sheet that empties the store but keeps the shared settings, and
 * the coordinate mode after a replay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/labels.h"
#include "plot/sheet.h"
#include "plot/plot_screen.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_state.h"

namespace tonark {
namespace {

// Fixed settings that the assertions compare against: height 2.5, angle 0, origin 2, text pen 2.
LabelEntry TextEntry(std::string_view text, float x, float y) {
  LabelEntry e;
  e.kind = kTextLabel;
  e.height = 2.5f;
  e.angle = 0;
  e.origin = 2;
  e.textPen = 2;
  e.x = x;
  e.y = y;
  e.text.Assign(text);
  return e;
}

// The tail (x2, y2) is 10 units right of and 10 above the tip. Arrow pen 3 differs from text pen
// 2, so a test can tell which pen was selected last.
LabelEntry Arrow(std::string_view text, float x, float y) {
  LabelEntry e = TextEntry(text, x, y);
  e.kind = kArrowLabel;
  e.arrowPen = 3;
  e.x2 = x + 10;
  e.y2 = y + 10;
  return e;
}

class LabelStoreTest : public testing::PlotScreen {
 protected:
  // The texts the sheet draws of dialogue d.
  std::vector<std::string> Replay(int dialogue) {
    // texts keeps growing across draws, so it is cleared to hold one dialogue only.
    texts.clear();
    DrawDialogueLabels(store, dialogue);
    std::vector<std::string> drawn;
    for (const DrawnText& t : texts) drawn.push_back(t.text);
    return drawn;
  }
  LabelStore store;
};

TEST_F(LabelStoreTest, EachDialoguesEntriesAreDrawnAfterItsCurve) {
  int entries = 0;
  ASSERT_TRUE(StoreLabelEntry(store, TextEntry("FIRST", 40, 50), entries));
  ASSERT_TRUE(StoreLabelEntry(store, Arrow("TIP", 60, 30), entries));
  EndLabelDialogue(store, entries);
  EndLabelDialogue(store, 0);  // the second curve: no label
  // The counter covers one dialogue; without this reset the third dialogue would be ended with a
  // count of 3.
  entries = 0;
  ASSERT_TRUE(StoreLabelEntry(store, TextEntry("THIRD", 20, 20), entries));
  EndLabelDialogue(store, entries);

  EXPECT_EQ(store.entryCount, 3);
  EXPECT_EQ(store.dialogueCount, 3);
  EXPECT_EQ(store.dialogueEntryCounts[0], 2);
  EXPECT_EQ(store.dialogueEntryCounts[1], 0);
  EXPECT_EQ(store.dialogueEntryCounts[2], 1);

  using Drawn = std::vector<std::string>;
  // Replaying twice shows that drawing leaves the store unchanged, so output can be repeated.
  for (int output = 1; output <= 2; ++output) {
    EXPECT_EQ(Replay(1), (Drawn{"FIRST", "TIP"})) << "output " << output;
    EXPECT_EQ(Replay(2), Drawn{}) << "output " << output;
    EXPECT_EQ(Replay(3), Drawn{"THIRD"}) << "output " << output;
  }
  // Dialogues are numbered from 1, so 0 and one past dialogueCount draw nothing.
  EXPECT_EQ(Replay(0), Drawn{});
  EXPECT_EQ(Replay(4), Drawn{}) << "no fourth dialogue";
}

TEST_F(LabelStoreTest, ReplayDrawsEachEntryWithItsOwnSettings) {
  int entries = 0;
  LabelEntry turned = TextEntry("UP", 30, 40);
  turned.height = 4.0f;
  turned.angle = 90;
  turned.origin = 5;
  ASSERT_TRUE(StoreLabelEntry(store, turned, entries));
  ASSERT_TRUE(StoreLabelEntry(store, Arrow("", 50, 50), entries));  // an arrow without text
  ASSERT_TRUE(StoreLabelEntry(store, Arrow("NOTE", 80, 60), entries));
  EndLabelDialogue(store, entries);

  texts.clear();
  DrawDialogueLabels(store, 1);
  ASSERT_EQ(texts.size(), 2u) << "the arrow without text draws no text";
  EXPECT_EQ(texts[0].text, "UP");
  EXPECT_FLOAT_EQ(texts[0].x, 30);
  EXPECT_FLOAT_EQ(texts[0].y, 40);
  EXPECT_FLOAT_EQ(texts[0].height, 4.0f);
  EXPECT_FLOAT_EQ(texts[0].angle, 90);
  EXPECT_EQ(texts[0].origin, 5);
  // The arrow's text starts beyond its tail: shaft end + 2.777778 + 0.833333.
  EXPECT_EQ(texts[1].text, "NOTE");
  EXPECT_NEAR(texts[1].x, 90 + 2.777778f + 0.833333f, 1e-4);
  // The text sits at the tail's height, 60 + 10 = 70.
  EXPECT_FLOAT_EQ(texts[1].y, 70);
  EXPECT_EQ(texts[1].origin, 2);
  // NOTE is drawn last, so the pen left selected is its text pen 2 and not arrow pen 3.
  EXPECT_EQ(Plot().penNumber, 2) << "the arrow's text pen";
}

TEST_F(LabelStoreTest, TheEleventhEntryIsRefused) {
  int entries = 0;
  for (int i = 1; i <= kMaxLabelEntries; ++i) {
    ASSERT_TRUE(StoreLabelEntry(store, TextEntry(std::to_string(i), 10, 10.0f * i), entries)) << i;
  }
  // A refused entry leaves both the store's count and the dialogue counter at 10, and the tenth
  // entry stays last.
  EXPECT_FALSE(StoreLabelEntry(store, TextEntry("11", 10, 10), entries));
  EXPECT_EQ(store.entryCount, 10);
  EXPECT_EQ(entries, 10);
  EXPECT_EQ(store.entries[9].text.trimmed(), "10");
}

TEST_F(LabelStoreTest, ANewSheetEmptiesTheStoreButKeepsTheDialogueSettings) {
  LabelState& labels = Labels();
  LabelStore& sheetLabels = CurrentSheet().labels;
  int entries = 0;
  ASSERT_TRUE(StoreLabelEntry(sheetLabels, TextEntry("OLD", 10, 10), entries));
  EndLabelDialogue(sheetLabels, entries);
  labels.settings.arrowMode = 1;
  labels.settings.textPen = 4;
  // StartLabelSheet resets both counts of the sheet's store, but the settings in Labels() survive
  // it.
  StartLabelSheet(sheetLabels);
  EXPECT_EQ(sheetLabels.entryCount, 0);
  EXPECT_EQ(sheetLabels.dialogueCount, 0);
  EXPECT_EQ(labels.settings.arrowMode, 1);
  EXPECT_EQ(labels.settings.textPen, 4);
  // Replay reads the fixture's own store, so the sheet's store is copied in.
  store = sheetLabels;
  EXPECT_TRUE(Replay(1).empty()) << "nothing to draw on an empty sheet";
}

TEST_F(LabelStoreTest, LabelsAreDrawnInNormalisedUnitsAndTheModeComesBack) {
  LabelStore& s = store;
  int entries = 0;
  ASSERT_TRUE(StoreLabelEntry(s, TextEntry("A", 40, 50), entries));
  EndLabelDialogue(s, entries);
  // A user window is set after storing; the drawn x stays at the stored 40, and the mode and
  // clipping set here are back in place afterwards.
  SetPlotArea(35, 115, 12, 93);
  SetPlotWindow(0, 3.5f, 0, 4);
  ASSERT_EQ(GetCoordinateMode(), kUserWindow);
  texts.clear();
  DrawDialogueLabels(s, 1);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FLOAT_EQ(texts[0].x, 40) << "stored positions are normalised units";
  EXPECT_EQ(GetCoordinateMode(), kUserWindow);
  EXPECT_EQ(Plot().clipOn, 1);
}

}  // namespace
}  // namespace tonark
