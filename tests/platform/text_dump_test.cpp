/*
 * Tests TextDump, which turns the shown rows of the machine's screen into UTF-8 text, one line of
 * 80 columns per row with a newline after each. Double-byte characters appear once over their two
 * columns, and hidden cells and unknown codes still take their columns.
 */
#include "platform/text_dump.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/machine_fixture.h"

namespace tonark {
namespace {

using testing::MachineTest;
using TextDumpTest = MachineTest;

TEST_F(TextDumpTest, OneLinePerShownRowOfEightyColumns) {
  PutText(20, 1, "last", 7, 0);
  PutText(21, 1, "not shown", 7, 0);
  std::string expected;
  for (int r = 1; r < 20; ++r) expected += std::string(80, ' ') + "\n";
  // The screen starts with 20 shown rows, so row 21 is left out.
  expected += "last" + std::string(76, ' ') + "\n";  // trailing blanks kept
  EXPECT_EQ(TextDump(Machine()), expected);
}

TEST_F(TextDumpTest, CharactersAppearOnceAtTheirColumns) {
  PutText(1, 1, Sjis("[ESC]戻る"), 7, 0);
  PutText(2, 1, "C:\\DATA", 7, 0);
  PutText(3, 1, Sjis("ﾃﾞｰﾀ"), 7, 0);
  PutCell(4, 1, 0x1E, 7);
  PutCell(4, 2, 0x1F, 7);
  PutCell(4, 3, 0x00, 7);
  PutText(4, 79, "xy", 7, 0);
  EXPECT_EQ(Row(1), "[ESC]戻る" + std::string(71, ' '));
  EXPECT_EQ(Row(2), "C:\\DATA" + std::string(73, ' '));
  EXPECT_EQ(Row(3), "ﾃﾞｰﾀ" + std::string(76, ' '));
  EXPECT_EQ(Row(4), "↑↓ " + std::string(75, ' ') + "xy");
}

TEST_F(TextDumpTest, HiddenCellsAndUnknownCodesKeepTheColumns) {
  PutText(1, 1, Sjis("漢") + "ab", 7, 0);
  SetAttributeArea(1, 1, 1, 3, 0, 0, 0, 1, 7);
  PutText(2, 1, "\x85\x40|", 7, 0);  // a double-byte code that code page 932 lacks
  EXPECT_EQ(Row(1), "   b" + std::string(76, ' '));
  // The unknown pair fills two columns as one full-width ？, three UTF-8 bytes, and | makes four.
  EXPECT_EQ(Row(2).substr(0, 4), "？|");
}

TEST_F(TextDumpTest, TwentyFiveRowsAfterCloseScreen) {
  CloseScreen();
  std::string dump = TextDump(Machine());
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
}

}  // namespace
}  // namespace tonark
