/*
 * Tests the Shift_JIS conversions and the fixed-width text helpers. ToSjis and ToUtf8 must
 * round-trip screen texts and mark what they cannot convert. The helpers trim, pad and cut byte
 * strings of fixed length, and insert a leading zero into numeric fields.
 */
#include "format/text.h"

#include <gtest/gtest.h>

#include "format/sjis.h"

namespace tonark {
namespace {

TEST(Sjis, ConvertsMenuLabelsToTheirFixedByteLengths) {
  // Half-width katakana are one byte, kanji two, as on the old screen.
  const char* labels[] = {
      " 新規ﾃﾞｰﾀ入力   ", " 既存ﾃﾞｰﾀ入力   ", " ﾃﾞｰﾀ修正･編集  ", " ﾃﾞｰﾀ記録       ",
      " 露光量定数倍   ", " ﾊﾟﾗﾒｰﾀ計算     ", " 計算結果ﾌﾟﾘﾝﾄ  ", " 曲線ﾌﾟﾛｯﾄ      ",
      " 露光量等換算   ", " 各種設定       ", " ﾌﾟﾛｸﾞﾗﾑ終了    "};
  for (const char* label : labels) {
    EXPECT_EQ(ToSjis(label).size(), 16u) << label;
  }
  // Five ASCII bytes plus two kanji of two bytes each give 9.
  EXPECT_EQ(TONARK_SJIS("[ESC]戻る").size(), 9u);
}

TEST(Sjis, RoundTripsKanjiKanaAndSymbols) {
  const std::string texts[] = {"特性曲線ＴＯＮＡＲＫ", "ﾃﾞｰﾀ", "J/㎡", "A:\\DATA\\S1.TNK", "~"};
  for (const auto& t : texts) {
    EXPECT_EQ(ToUtf8(ToSjis(t)), t);
  }
  EXPECT_EQ(ToSjis("㎡"), "\x87\x75");
  EXPECT_EQ(ToSjis("ｱ"), "\xB1");
  EXPECT_EQ(ToSjis("\\"), "\x5C");
}

TEST(Sjis, MarksWhatCannotBeConverted) {
  EXPECT_EQ(ToSjis("a\xF0\x9F\x98\x80" "b"), "a?b");  // an emoji has no code
  EXPECT_EQ(ToSjis("a\xFF" "b"), "a?b");                 // not UTF-8
  // ToUtf8 writes U+FFFD for a bad sequence; with an invalid trail byte, the lead and that byte
  // become one replacement, so the space is gone.
  EXPECT_EQ(ToUtf8("a\x81"), "a\xEF\xBF\xBD");           // lead byte at the end
  EXPECT_EQ(ToUtf8("\x81\x20"), "\xEF\xBF\xBD");         // no valid trail byte
}

TEST(Text, TrimmedLength) {
  EXPECT_EQ(TrimmedLength("AB  "), 2);
  EXPECT_EQ(TrimmedLength("    "), 0);
  // NULs count as trailing blanks.
  EXPECT_EQ(TrimmedLength(std::string_view("A\0 \0", 4)), 1);
  EXPECT_EQ(TrimmedLength(""), 0);
}

TEST(Text, FixLeadingZero) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"  -.25", " -0.25"}, {"   .5", "  0.5"}, {"12.5", "12.5"},  {" 12.5", " 12.5"},
      {"  1.5", "  1.5"},   {"  ***", "  ***"}, {"  ", "  "},       {" .5", "0.5"},
  };
  // A bare point takes a zero from the blank before it, so the length stays: "  -.25" becomes "
  // -0.25" and " .5" becomes "0.5"; with no bare point, as in "12.5", nothing changes.
  for (const auto& c : cases) {
    std::string text = c.in;
    FixLeadingZero(text);
    EXPECT_EQ(text, c.out) << '"' << c.in << '"';
  }
}

// Lead bytes lie in 0x81 to 0x9F and 0xE0 to 0xFC; the false cases sit at and between those edges.
TEST(Text, LeadBytes) {
  EXPECT_TRUE(IsLeadByte('\x81'));
  EXPECT_TRUE(IsLeadByte('\x9F'));
  EXPECT_TRUE(IsLeadByte('\xE0'));
  EXPECT_TRUE(IsLeadByte('\xFC'));
  EXPECT_FALSE(IsLeadByte('\x80'));
  EXPECT_FALSE(IsLeadByte('\xA0'));  // half-width katakana range starts at 0xA1
  EXPECT_FALSE(IsLeadByte('\xDF'));
  EXPECT_FALSE(IsLeadByte('\xFD'));
  EXPECT_FALSE(IsLeadByte('A'));
}

TEST(Text, FixedTextCutsAndPads) {
  FixedText<4> t("ABCDEF");
  EXPECT_EQ(t.view(), "ABCD");
  t.Assign("X");
  EXPECT_EQ(t.view(), "X   ");
  EXPECT_EQ(t.trimmed(), "X");
  EXPECT_EQ(PadText("ab", 4), "ab  ");
  EXPECT_EQ(PadText("abcdef", 4), "abcd");
}

}  // namespace
}  // namespace tonark
