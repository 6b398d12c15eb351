#include "platform/glyphs.h"

#include <gtest/gtest.h>

namespace tonark {
namespace {

struct NarrowCase {
  unsigned char code;
  NarrowGlyph rows;
};

TEST(Glyphs, SingleByteCodes) {
  const NarrowCase cases[] = {
      {'A', {0, 0, 0, 0, 0x18, 0x24, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x42, 0, 0}},
      // Half-width katakana a.
      {0xB1,
       {0, 0, 0x7F, 0x01, 0x09, 0x0A, 0x0A, 0x08, 0x08, 0x08, 0x08, 0x10, 0x10, 0x20, 0x20, 0}},
      // The machine's arrow symbols.
      {0x1E,
       {0, 0, 0x08, 0x1C, 0x2A, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}},
      {0x1F,
       {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x2A, 0x1C, 0x08, 0, 0}},
      // Control bytes, a lone lead byte and unused codes are blank.
      {0x01, {}},
      {0x20, {}},
      {0x81, {}},
      {0xFF, {}},
  };
  for (const NarrowCase& c : cases) EXPECT_EQ(SingleByteGlyph(c.code), c.rows) << int(c.code);
}

struct WideCase {
  unsigned char lead, trail;
  WideGlyph rows;
};

TEST(Glyphs, DoubleByteCodesComeFromCodePage932) {
  const WideCase cases[] = {
      // Kanji "one": a single bar.
      {0x88, 0xEA, {0, 0, 0, 0, 0, 0, 0, 0x7FFE, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Full-width katakana a.
      {0x83,
       0x41,
       {0, 0, 0, 0x1FFC, 0x0004, 0x0088, 0x0090, 0x0080, 0x0080, 0x0080, 0x0100, 0x0100, 0x0200,
        0x0400, 0, 0}},
      // A half-width Unifont glyph in a full-width cell is centred (Greek Alpha)...
      {0x83,
       0x9F,
       {0, 0, 0, 0, 0x0180, 0x0240, 0x0240, 0x0420, 0x0420, 0x07E0, 0x0420, 0x0420, 0x0420, 0x0420,
        0, 0}},
      // ... but box-drawing strokes are stretched so that rules join.
      {0x84, 0x9F, {0, 0, 0, 0, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const WideCase& c : cases) {
    EXPECT_TRUE(HasDoubleByteGlyph(c.lead, c.trail)) << std::hex << int(c.lead) << int(c.trail);
    EXPECT_EQ(DoubleByteGlyph(c.lead, c.trail), c.rows) << std::hex << int(c.lead) << int(c.trail);
  }
}

TEST(Glyphs, CodePage932ExtensionsHaveGlyphs) {
  // Square metre, an NEC special character, used in the exposure unit.
  EXPECT_TRUE(HasDoubleByteGlyph(0x87, 0x75));
  // Full-width yen sign and an IBM extension kanji.
  EXPECT_TRUE(HasDoubleByteGlyph(0x81, 0x8F));
  EXPECT_TRUE(HasDoubleByteGlyph(0xFA, 0x5C));
}

TEST(Glyphs, CodesWithoutACharacterShowABox) {
  const WideGlyph& box = DoubleByteGlyph(0x85, 0x40);  // unassigned row
  EXPECT_FALSE(HasDoubleByteGlyph(0x85, 0x40));
  EXPECT_NE(box, WideGlyph{});
  // Bytes outside the lead or trail ranges, and the user-defined area.
  EXPECT_FALSE(HasDoubleByteGlyph(0x88, 0x7F));
  EXPECT_FALSE(HasDoubleByteGlyph(0x41, 0x41));
  EXPECT_FALSE(HasDoubleByteGlyph(0xF0, 0x40));
  EXPECT_EQ(DoubleByteGlyph(0x88, 0x7F), box);
}

}  // namespace
}  // namespace tonark
