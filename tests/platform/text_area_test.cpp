/*
 * Tests saving a rectangle of screen cells into a flat vector of 16-bit words and writing it back,
 * using the MachineTest helpers that put and read text. The buffer holds width and height, then
 * each row's character codes followed by that row's attribute words. Restoring is checked for
 * clipping at column 80, for lone halves of double-byte characters and for refusal of buffers
 * shorter than their sizes call for.
 */
#include "platform/text_area.h"

#include <gtest/gtest.h>

#include "platform/machine_fixture.h"

namespace tonark {
namespace {

using testing::MachineTest;
using TextAreaTest = MachineTest;

TEST_F(TextAreaTest, BufferLayoutIsSizesThenCodesAndAttributesPerRow) {
  PutText(2, 3, "ab", 2, kAttrReverse);
  PutText(3, 3, "cd", 7, 0);
  TextAreaBuffer buffer = SaveTextArea(2, 3, 3, 4);
  std::uint16_t red = TextAttribute::FromCode(2, kAttrReverse).Word();
  std::uint16_t white = TextAttribute{}.Word();
  // Two columns by two rows; colour 7 without flags equals the default attribute word.
  EXPECT_EQ(buffer, (TextAreaBuffer{2, 2, 'a', 'b', red, red, 'c', 'd', white, white}));
}

TEST_F(TextAreaTest, RestoreBringsBackWhatADialogueCovered) {
  PutText(4, 10, "menu " + Sjis("漢字") + " text", 5, kAttrUnderline);
  const std::string before = Row(4);
  TextAreaBuffer buffer = SaveTextArea(3, 5, 1, 80);
  PutText(4, 1, std::string(80, '#'), 2, 0);
  SetAttributeArea(3, 5, 1, 80, 0, 1, 0, 0, 1);
  ASSERT_TRUE(RestoreTextArea(3, 1, buffer));
  EXPECT_EQ(Row(4), before);
  EXPECT_EQ(Cell(4, 10).attribute, TextAttribute::FromCode(5, kAttrUnderline));
  EXPECT_EQ(Cell(3, 1).attribute, TextAttribute{});
}

TEST_F(TextAreaTest, RestoreElsewhereCutsAtTheScreenEdgeAndKeepsPairsWhole) {
  PutText(1, 1, Sjis("漢") + "ab", 7, 0);
  TextAreaBuffer buffer = SaveTextArea(1, 1, 2, 4);  // starts on the right half of 漢
  // Columns 78..80: the saved right half alone turns into a blank single cell.
  ASSERT_TRUE(RestoreTextArea(6, 78, buffer));
  EXPECT_EQ(Row(6).substr(77), " ab");  // the lone half shows as a blank
  EXPECT_EQ(Cell(6, 78).half, CellHalf::kSingle);
  ASSERT_TRUE(RestoreTextArea(7, 79, buffer));  // the third cell falls off the screen
  EXPECT_EQ(Row(7).substr(78), " a");
}

TEST_F(TextAreaTest, ShortOrEmptyBufferChangesNothing) {
  PutText(1, 1, "keep", 7, 0);
  const std::uint16_t shortBuffer[] = {4, 1, 'x', 'y'};
  EXPECT_FALSE(RestoreTextArea(1, 1, shortBuffer));
  EXPECT_FALSE(RestoreTextArea(1, 1, {}));
  const std::uint16_t hugeSizes[] = {0xFFFF, 0xFFFF, 'x', 'y'};
  // These sizes call for far more than four words, so nothing is written.
  EXPECT_FALSE(RestoreTextArea(1, 1, hugeSizes));
  EXPECT_EQ(RowStart(1, 4), "keep");
}

TEST_F(TextAreaTest, RectangleIsSortedAndCutToTheScreen) {
  TextAreaBuffer buffer = SaveTextArea(24, 30, 81, 70);
  EXPECT_EQ(buffer[0], 11);  // columns 70..80
  EXPECT_EQ(buffer[1], 2);   // rows 24..25
  // Two size words plus 11 codes and 11 attributes for each of 2 rows: 46.
  EXPECT_EQ(buffer.size(), 2u + 2u * 11u * 2u);
}

}  // namespace
}  // namespace tonark
