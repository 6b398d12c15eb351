/*
 * Tests the scrolling list helpers on a 17-row text window (rows 2 to 18, columns 2 to 79), as the
 * help viewer uses. PageForward, PageBack, LineDown and LineUp take the line count, the lines, the
 * first and last shown lines and the width, update first, last and the cursor row by reference,
 * and redraw the window. DrawLineRange draws a range clipped to a width, and ShowTextLines sends
 * the lines to the printer when the output device is 2.
 */
#include "ui/line_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/text.h"
#include "platform/text_screen.h"
#include "plotdev/plot_setup.h"
#include "support/temp_home.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {


// Each entry is "line k" padded to 30 columns, the width the helpers draw.
std::vector<std::string> Lines(int n) {
  std::vector<std::string> lines;
  for (int k = 1; k <= n; ++k) lines.push_back(PadText("line " + std::to_string(k), 30));
  return lines;
}

class LineList : public testing::ProgramTest {
 protected:
  void SetUp() override {
    InitPlot(4, PlotScreenMode::kDarkScreen);
    SetTextWindow(2, 18, 2, 79);  // 17 rows, as the help viewer has them
  }
  std::vector<std::string> lines = Lines(40);
  int width = 30;
};

TEST_F(LineList, PagesMoveByEightLinesAndStopAtTheEnds) {
  int first = 1, last = 17;
  PageForward(40, lines, first, last, width);
  EXPECT_EQ(first, 9);
  EXPECT_EQ(last, 25);
  EXPECT_EQ(Text(2, 2, 7), "line 9 ");
  EXPECT_EQ(Text(18, 2, 7), "line 25");
  PageForward(40, lines, first, last, width);
  PageForward(40, lines, first, last, width);  // would pass the end: the last page
  EXPECT_EQ(first, 24);
  EXPECT_EQ(last, 40);
  PageForward(40, lines, first, last, width);  // at the end: nothing
  EXPECT_EQ(first, 24);
  PageBack(40, lines, first, last, width);
  EXPECT_EQ(first, 16);
  EXPECT_EQ(last, 32);
  PageBack(40, lines, first, last, width);
  PageBack(40, lines, first, last, width);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 17);
  EXPECT_EQ(Text(2, 2, 7), "line 1 ");
}

// Row is the screen row of the cursor; only at the bottom row 18 does LineDown scroll the list,
// and only at the top row 2 does LineUp.
TEST_F(LineList, LinesMoveTheCursorThenScroll) {
  DrawLineRange(lines, 1, 17, width, 2, 2);
  int first = 1, last = 17, row = 17;
  LineDown(40, lines, first, last, width, row);
  EXPECT_EQ(row, 18);
  LineDown(40, lines, first, last, width, row);  // at the bottom row: scrolls
  EXPECT_EQ(row, 18);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(Text(2, 2, 7), "line 2 ");
  EXPECT_EQ(Text(18, 2, 7), "line 18");
  row = 2;
  LineUp(40, lines, first, last, width, row);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(Text(2, 2, 7), "line 1 ");
  LineUp(40, lines, first, last, width, row);  // line 1 at the top: nothing
  EXPECT_EQ(first, 1);
  EXPECT_EQ(row, 2);
}

TEST_F(LineList, LineDownStopsOnTheLastLine) {
  std::vector<std::string> few = Lines(5);
  DrawLineRange(few, 1, 5, width, 2, 2);
  int first = 1, last = 5, row = 6;  // line 5
  LineDown(5, few, first, last, width, row);
  EXPECT_EQ(row, 6);
  EXPECT_EQ(first, 1);
}

TEST_F(LineList, DrawingOnlyTheWidthAndNeverScrollingTheWindow) {
  // A width of 4 draws only "line" of each entry; the rest of the row stays blank.
  DrawLineRange(lines, 1, 17, 4, 2, 2);
  EXPECT_EQ(Text(2, 2, 6), "line  ");
  EXPECT_EQ(Text(18, 2, 6), "line  ");
  // cursorRow counts from 0, so 17 is screen row 18, the window's bottom row.
  EXPECT_EQ(Machine().text.cursorRow, 17);  // back at column 1 of the bottom row
  EXPECT_EQ(Machine().text.cursorColumn, 0);
}

TEST_F(LineList, PrintingSendsEveryLineAndReturnsToTheScreen) {
  std::vector<std::string> printed;
  Machine().hooks.printerText = [&](std::string_view text, int lineEnd) {
    printed.push_back(std::string(text) + (lineEnd == 2 ? "|" : "?"));
  };
  SetOutputDevice(2);
  int first = 1;
  // With output device 2 the call prints rather than waiting: three lines reach the hook, each
  // with lineEnd 2, and kKeyEsc comes back.
  int key = ShowTextLines(3, ListForm::kPager, lines, first, 7, CursorRow{true, 7}, 1);  // reads no key
  EXPECT_EQ(key, kKeyEsc);
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[2], lines[2] + "|");
  EXPECT_EQ(GetOutputDevice(), 1);
  // The hook captures printed by reference, so it is cleared before that vector goes out of scope.
  Machine().hooks.printerText = nullptr;
}

}  // namespace
}  // namespace tonark
