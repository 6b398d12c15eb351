#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/text.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "plotdev/plot_setup.h"
#include "ui/line_list.h"
#include "ui/ui_state.h"
#include "support/temp_home.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {


class TextLinesViewer : public testing::ProgramTest {
 protected:
  void SetUp() override {
    InitPlot(4, PlotScreenMode::kDarkScreen);
    for (int k = 1; k <= 30; ++k) lines.push_back(PadText("entry " + std::to_string(k), 20));
    SetTextWindow(5, 9, 10, 40);  // 5 rows
  }
  int Show(int count, ListForm form, CursorRow cursor, int selection, std::string_view keys) {
    int result = -1;
    EXPECT_TRUE(RunWithKeys(
        keys, [&] { result = ShowTextLines(count, form, lines, first, 7, cursor, selection); }))
        << keys;
    return result;
  }
  // A pager with a cursor row in reverse video of colour 4.
  int Show(int count, int selection, std::string_view keys) {
    return Show(count, ListForm::kPager, kBar, selection, keys);
  }
  int Select(int count, int selection, std::string_view keys) {
    return Show(count, ListForm::kSelector, kBar, selection, keys);
  }
  static constexpr CursorRow kBar{true, 4};
  std::vector<std::string> lines;
  int first = 1;
};

TEST_F(TextLinesViewer, VisibleCursorMovesThenScrolls) {
  EXPECT_EQ(Show(30, 1, "{DOWN*6}{RET}"), 5);
  EXPECT_EQ(first, 3);  // two lines scrolled
  EXPECT_EQ(Text(9, 10, 8), "entry 7 ");
  EXPECT_EQ(Attr(9, 10), TextAttribute::FromCode(7, kAttrReverse));  // RET: white bar
  EXPECT_EQ(Attr(8, 10), TextAttribute::FromCode(7, 0));
}

TEST_F(TextLinesViewer, PageKeysAndShiftArrows) {
  EXPECT_EQ(Show(30, 1, "{ROLLUP}{RET}"), 1);
  EXPECT_EQ(first, 3);  // 5 rows: the bottom line's half-window above it
  Show(30, 1, "{S-UP}{RET}");  // SHIFT+UP is ROLL DOWN
  EXPECT_EQ(first, 1);
  Show(30, 1, "{C-DOWN}{S-LEFT}a{RET}");  // CTRL, other SHIFT keys, characters: nothing
  EXPECT_EQ(first, 1);
}

TEST_F(TextLinesViewer, SelectorFormWrapsAndHasNoPages) {
  EXPECT_EQ(Select(30, 1, "{UP}{RET}"), 5);  // first row to last
  EXPECT_EQ(first, 1);
  EXPECT_EQ(Select(30, 5, "{DOWN}{RET}"), 1);  // last row to first
  EXPECT_EQ(Select(30, 2, "{ROLLUP}{ROLLDOWN}{RET}"), 2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(Select(3, 3, "{DOWN}{RET}"), 1);  // three entries: the cursor wraps after the third
}

TEST_F(TextLinesViewer, HiddenCursorScrollsWithEveryArrow) {
  EXPECT_EQ(Show(30, ListForm::kPager, kHiddenCursorRow, 0, "{DOWN}{DOWN}{RET}"), 5);
  EXPECT_EQ(first, 3);
  Show(30, ListForm::kPager, kHiddenCursorRow, 0, "{UP}{RET}");
  EXPECT_EQ(first, 2);
  EXPECT_EQ(Attr(5, 10), TextAttribute::FromCode(7, 0));
}

TEST_F(TextLinesViewer, EscAndHelp) {
  EXPECT_EQ(Show(30, 3, "{ESC}"), kKeyEsc);
  EXPECT_EQ(Attr(7, 10), TextAttribute::FromCode(7, 0));
  EXPECT_EQ(Show(30, 3, "{DOWN}{HELP}"), kKeyHelp);
  EXPECT_EQ(Ui().rememberedMenuItem, 4);
  EXPECT_EQ(Attr(8, 10), TextAttribute::FromCode(4, kAttrReverse));  // HELP keeps the cursor
  EXPECT_EQ(Show(30, kKeyHelp, "{RET}"), 4);  // the HELP code starts on the remembered row
}

}  // namespace
}  // namespace tonark
