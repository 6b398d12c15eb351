/*
 * Tests the text screen: PutText writing at given positions and wrapping within a row, and
 * PrintText writing at the cursor with line ends, printer output and scrolling inside the window.
 * It also covers TextControl codes, ScrollWindow, attribute areas, the text colour and clamping of
 * bad positions. MachineTest starts each test with 20 shown rows and a window over them.
 * TextControlTest narrows the window to rows 2..5, columns 1..10, with text beyond it that must
 * stay.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "platform/machine_internal.h"
#include "platform/machine_fixture.h"

namespace tonark {
namespace {

using testing::MachineTest;
using TextScreenTest = MachineTest;

const std::string kBlankRow(80, ' ');

TEST_F(TextScreenTest, InitScreenSetsUpOnceWithTwentyRows) {
  EXPECT_EQ(GetTextRows(), 20);
  EXPECT_EQ(GetTextWindow(), (TextWindow{1, 20, 1, 80}));
  SetTextWindow(2, 18, 1, 60);
  InitScreen(25);  // a second call changes nothing
  EXPECT_EQ(GetTextRows(), 20);
  EXPECT_EQ(GetTextWindow(), (TextWindow{2, 18, 1, 60}));
  CloseScreen();
  EXPECT_EQ(GetTextRows(), 25);
}

TEST_F(TextScreenTest, PutTextWrapsToColumnOneOfTheSameRow) {
  PutText(5, 75, "ABCDEFGHIJ", 6, 0);
  // Columns 75..80 take ABCDEF; GHIJ wraps to columns 1..4 and the cursor ends at column 5.
  EXPECT_EQ(Row(5), "GHIJ" + std::string(70, ' ') + "ABCDEF");
  EXPECT_EQ(Row(6), kBlankRow);  // nothing scrolls
  EXPECT_EQ(Cursor(), std::make_pair(5, 5));
  EXPECT_EQ(Cell(5, 75).attribute.colour, 6);
}

TEST_F(TextScreenTest, PutTextKeepsTheAttributeOfPrintText) {
  SetTextColour(5, kAttrUnderline);
  PutText(1, 1, "X", 2, kAttrReverse | kAttrBlink);
  const TextAttribute& a = Cell(1, 1).attribute;
  EXPECT_EQ(a.colour, 2);
  EXPECT_TRUE(a.reverse);
  EXPECT_TRUE(a.blink);
  EXPECT_FALSE(a.underline);
  // PutText's own colour and flags leave the text colour set by SetTextColour as it was.
  EXPECT_EQ(GetTextColour(), (TextColour{5, kAttrUnderline}));
}

TEST_F(TextScreenTest, DoubleByteCharacterIsNeverSplitAtColumn80) {
  std::string kanji = Sjis("漢");
  PutText(3, 80, kanji, 7, 0);
  EXPECT_EQ(Cell(3, 80).code, ' ');  // PutText goes to column 1 of the same row
  EXPECT_EQ(Cell(3, 1).half, CellHalf::kLeftHalf);
  EXPECT_EQ(Cell(3, 2).half, CellHalf::kRightHalf);
  EXPECT_EQ(Cursor(), std::make_pair(3, 3));

  SetCursor(4, 80);
  PrintText(kanji, 0);  // PrintText goes to the next row
  EXPECT_EQ(Cell(4, 80).code, ' ');
  // The two-column character moves whole to row 5, leaving the cursor after its right half at
  // column 3.
  EXPECT_EQ(Row(5), "漢" + std::string(78, ' '));
  EXPECT_EQ(Cursor(), std::make_pair(5, 3));
}

TEST_F(TextScreenTest, PrintTextLineEnds) {
  struct Case {
    int length;
    int lineEnd;
    std::pair<int, int> cursor;
  };
  // With line end 0 the cursor stays after the text unless the text reaches column 80, so 79 or 80
  // cells put it on row 3; 1 goes back to column 1 and 2 to the next row, twice for 80 cells.
  for (Case c : {Case{80, 0, {3, 1}}, Case{79, 0, {3, 1}}, Case{78, 0, {2, 79}},
                 Case{10, 1, {2, 1}}, Case{10, 2, {3, 1}}, Case{80, 2, {4, 1}}}) {
    SCOPED_TRACE(::testing::Message() << c.length << " cells, line end " << c.lineEnd);
    SetCursor(2, 1);
    PrintText(std::string(static_cast<std::size_t>(c.length), 'x'), c.lineEnd);
    EXPECT_EQ(Cursor(), c.cursor);
  }
}

TEST_F(TextScreenTest, PrintTextScrollsTheWindowAtItsBottom) {
  SetTextWindow(2, 4, 1, 80);
  PutText(5, 1, "below the window", 7, 0);
  SetTextColour(4, 0);
  // Each line ends with a move to the next row; after "three" and after "four" the cursor would
  // leave row 4, so rows 2..4 scroll up while row 5 stays.
  for (const char* line : {"one", "two", "three", "four"}) PrintText(line, 2);
  EXPECT_EQ(RowStart(2, 5), "three");
  EXPECT_EQ(RowStart(3, 4), "four");
  EXPECT_EQ(Row(4), kBlankRow);
  EXPECT_EQ(RowStart(5, 16), "below the window");
  EXPECT_EQ(Cursor(), std::make_pair(4, 1));
  EXPECT_EQ(Cell(2, 1).attribute.colour, 4);
  EXPECT_EQ(Cell(4, 1).attribute, TextAttribute{});  // cleared with the clearing attribute
}

TEST_F(TextScreenTest, OverwritingHalfOfADoubleByteCharacterBlanksTheOtherHalf) {
  std::string kana = Sjis("あい");
  PutText(1, 1, kana, 7, 0);
  PutCell(1, 2, 'x', 7);  // right half of あ
  PutText(1, 4, "y", 7, 0);  // left half of い
  // あ covers columns 1-2 and い columns 3-4; each write breaks one pair, and its other half becomes
  // a blank.
  EXPECT_EQ(RowStart(1, 4), " x y");
  EXPECT_EQ(Cell(1, 1).half, CellHalf::kSingle);
  EXPECT_EQ(Cell(1, 3).half, CellHalf::kSingle);
}

TEST_F(TextScreenTest, LeadByteEndingTheTextStaysInsideIt) {
  std::string cut = "AB" + Sjis("漢").substr(0, 1);
  PutText(1, 1, cut + "", 7, 0);
  // The lone lead byte takes one cell as a blank, so three cells are used and the cursor ends at
  // column 4.
  EXPECT_EQ(RowStart(1, 4), "AB  ");
  EXPECT_EQ(Cursor(), std::make_pair(1, 4));
}

TEST_F(TextScreenTest, PrinterOutputGoesToTheHook) {
  std::vector<std::pair<std::string, int>> sent;
  Machine().hooks.printerText = [&sent](std::string_view text, int lineEnd) {
    sent.emplace_back(std::string(text), lineEnd);
  };
  SetOutputDevice(2);
  EXPECT_EQ(GetOutputDevice(), 2);
  PrintText("REPORT", 2);
  SetOutputDevice(1);
  PrintText("screen", 0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::make_pair(std::string("REPORT"), 2));
  EXPECT_EQ(RowStart(1, 6), "screen");
  // The hook refers to the local vector, so it is taken away before that vector goes out of scope.
  Machine().hooks.printerText = nullptr;
}

class TextControlTest : public MachineTest {
 protected:
  // Rows 2..5 hold "row2".."row5" in a window of rows 2..5, columns 1..10;
  // column 11 on holds "|keep" that no window operation may touch.
  void SetUp() override {
    MachineTest::SetUp();
    for (int r = 2; r <= 5; ++r) {
      PutText(r, 1, "row" + std::to_string(r), 7, 0);
      PutText(r, 11, "|keep", 7, 0);
    }
    SetTextWindow(2, 5, 1, 10);
  }
  static std::string Window(int row) { return RowStart(row, 15); }
};

TEST_F(TextControlTest, ClearWindowDeleteAndInsertRows) {
  SetCursor(3, 4);
  TextControl(kDeleteRow);
  // Rows 4 and 5 move up inside columns 1..10 only, the bottom row clears and the cursor stays.
  EXPECT_EQ(Window(3), "row4      |keep");
  EXPECT_EQ(Window(5), "          |keep");
  EXPECT_EQ(Cursor(), std::make_pair(3, 4));

  SetCursor(3, 4);
  // Inserting blanks row 3 and pushes the rows below down, so the bottom one falls out; the cursor
  // goes to column 1.
  TextControl(kInsertRow);
  EXPECT_EQ(Window(2), "row2      |keep");
  EXPECT_EQ(Window(3), "          |keep");
  EXPECT_EQ(Window(4), "row4      |keep");
  EXPECT_EQ(Window(5), "row5      |keep");
  EXPECT_EQ(Cursor(), std::make_pair(3, 1));

  TextControl(kClearWindow);
  for (int r = 2; r <= 5; ++r) EXPECT_EQ(Window(r), "          |keep");
  EXPECT_EQ(Cursor(), std::make_pair(2, 1));
}

TEST_F(TextControlTest, CursorMovesAndScrollsAtTheWindowEdges) {
  SetCursor(2, 3);
  TextControl(kCursorUp);  // leaves the top: the window scrolls down
  EXPECT_EQ(Window(3), "row2      |keep");
  EXPECT_EQ(Cursor(), std::make_pair(2, 3));
  SetCursor(5, 3);
  TextControl(kCursorDown);  // leaves the bottom: the window scrolls up
  EXPECT_EQ(Window(2), "row2      |keep");
  EXPECT_EQ(Window(5), "          |keep");
  EXPECT_EQ(Cursor(), std::make_pair(5, 3));

  SetCursor(4, 5);
  TextControl(kTab);
  // Tab would pass column 10, so it stops at the window's right edge.
  EXPECT_EQ(Cursor(), std::make_pair(4, 10));  // not past the right edge
  TextControl(kCursorRight);
  EXPECT_EQ(Cursor(), std::make_pair(4, 10));
  TextControl(kToLeftEdge);
  TextControl(kCursorLeft);
  EXPECT_EQ(Cursor(), std::make_pair(4, 1));
  TextControl(kHome);
  EXPECT_EQ(Cursor(), std::make_pair(2, 1));
  TextControl(99);  // unknown codes do nothing
  EXPECT_EQ(Cursor(), std::make_pair(2, 1));
}

TEST_F(TextControlTest, ClearToRightStopsAtTheWindowEdge) {
  SetCursor(2, 3);
  TextControl(kClearToRight);
  EXPECT_EQ(Window(2), "ro        |keep");
}

TEST_F(TextControlTest, CursorSkipsRightHalves) {
  PutText(2, 1, "a" + Sjis("漢") + "b", 7, 0);
  SetCursor(2, 1);
  TextControl(kCursorRight);
  EXPECT_EQ(Cursor(), std::make_pair(2, 2));
  TextControl(kCursorRight);
  EXPECT_EQ(Cursor(), std::make_pair(2, 4));
  TextControl(kCursorLeft);
  EXPECT_EQ(Cursor(), std::make_pair(2, 2));
  // On the window's right edge the cursor falls back to the left half.
  SetTextWindow(2, 5, 1, 3);
  SetCursor(2, 2);
  TextControl(kCursorRight);
  // Column 3 is the right half on the window edge, so the cursor stays at column 2.
  EXPECT_EQ(Cursor(), std::make_pair(2, 2));
}

TEST_F(TextScreenTest, ScrollWindowMovesOnlyTheWindow) {
  PutText(1, 1, "top", 7, 0);
  PutText(2, 1, "one", 7, 0);
  PutText(3, 1, "two", 7, 0);
  SetTextWindow(2, 3, 1, 80);
  SetCursor(3, 7);
  ScrollWindow(1);
  // Code 1 scrolls rows 2..3 up; row 1 outside the window and the cursor stay put.
  EXPECT_EQ(RowStart(1, 3), "top");
  EXPECT_EQ(RowStart(2, 3), "two");
  EXPECT_EQ(Cursor(), std::make_pair(3, 7));
  ScrollWindow(2);
  EXPECT_EQ(RowStart(3, 3), "two");
  ScrollWindow(0);  // other values do nothing
  EXPECT_EQ(RowStart(3, 3), "two");
}

TEST_F(TextScreenTest, ScrollingAWindowThatCutsACharacterKeepsPairsWhole) {
  PutText(3, 9, Sjis("漢"), 7, 0);  // columns 9-10, cut by a window ending at 9
  SetTextWindow(2, 3, 1, 9);
  ScrollWindow(1);
  EXPECT_EQ(Cell(2, 9).half, CellHalf::kSingle);
  // Row 3's left half moves up to column 9 of row 2 alone, and the right half left at column 10
  // becomes a blank single cell.
  EXPECT_EQ(Cell(3, 10).half, CellHalf::kSingle);
  EXPECT_EQ(Cell(3, 10).code, ' ');
}

TEST_F(TextScreenTest, SetAttributeAreaKeepsCharacters) {
  PutText(7, 63, "MENU", 7, 0);
  SetAttributeArea(7, 7, 63, 66, 0, 1, 0, 0, 4);
  EXPECT_EQ(Row(7).substr(62, 4), "MENU");
  // The second flag gives reverse; column 67 lies outside the area and keeps the default.
  EXPECT_EQ(Cell(7, 63).attribute, TextAttribute::FromCode(4, kAttrReverse));
  EXPECT_EQ(Cell(7, 67).attribute, TextAttribute{});
  SetAttributeArea(7, 7, 66, 63, 1, 0, 1, 1, 6);  // columns in either order
  EXPECT_TRUE(Cell(7, 64).attribute.hidden);
  EXPECT_TRUE(Cell(7, 64).attribute.underline);
  EXPECT_TRUE(Cell(7, 64).attribute.blink);
  EXPECT_EQ(Row(7).substr(62, 4), "    ");  // hidden cells show nothing
}

TEST_F(TextScreenTest, SetTextColourKeepsPartsGivenAsNegative) {
  SetTextColour(3, kAttrReverse);
  SetTextColour(-1, kAttrBlink);
  EXPECT_EQ(GetTextColour(), (TextColour{3, kAttrBlink}));
  SetTextColour(6, -1);
  EXPECT_EQ(GetTextColour(), (TextColour{6, kAttrBlink}));
}

TEST_F(TextScreenTest, OutOfRangePositionsAreSafe) {
  PutText(0, 1, "x", 7, 0);
  PutText(26, 1, "x", 7, 0);
  PutText(1, 81, "x", 7, 0);
  PutCell(-3, 5, 'x', 7);
  SetCursor(99, -5);
  // Rows are clamped to 25, not to the 20 shown, and the column to 1.
  EXPECT_EQ(Cursor(), std::make_pair(25, 1));
  SetTextWindow(30, 0, 90, -1);
  EXPECT_EQ(GetTextWindow(), (TextWindow{1, 25, 1, 80}));
  // None of the writes at row 0, row 26, column 81 or row -3 reached the screen.
  for (int r = 1; r <= 20; ++r) EXPECT_EQ(Row(r), kBlankRow);
}

TEST(TextAttributeTest, WordRoundTrip) {
  TextAttribute a = TextAttribute::FromCode(5, kAttrBlink | kAttrUnderline);
  // Colour 5 shifted by 5 gives 160; the flags add 8, 2 and 1, so the word is 171.
  EXPECT_EQ(a.Word(), 5 << 5 | 8 | 2 | 1);
  a.hidden = true;
  EXPECT_EQ(TextAttribute::FromWord(a.Word()), a);
  // Code gives back only blink and underline; the hidden flag set above is not part of it.
  EXPECT_EQ(a.Code(), kAttrBlink | kAttrUnderline);
}

}  // namespace
}  // namespace tonark
