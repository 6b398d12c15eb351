/*
 * Reads the build-time tables. A double-byte pair becomes a slot, and the slot a one-based glyph
 * index. Index 0, meaning no character or a byte out of range, gives the hollow box.
 */
#include "platform/glyphs.h"

#include "platform/glyph_data.h"

namespace tonark {

namespace {

constexpr WideGlyph MakeMissingGlyph() {
  WideGlyph box{};
  // Rows 2..13 frame a rectangle 14 dots wide, with one blank column on each side.
  box[2] = box[13] = 0x7FFE;
  for (int r = 3; r < 13; ++r) box[r] = 0x4002;
  return box;
}

constexpr WideGlyph kMissingGlyph = MakeMissingGlyph();

int WideIndex(unsigned char lead, unsigned char trail) {
  int slot = glyph_data::WideSlot(lead, trail);
  return slot < 0 ? 0 : glyph_data::kWideIndex[slot];
}

}  // namespace

const NarrowGlyph& SingleByteGlyph(unsigned char code) { return glyph_data::kNarrow[code]; }

bool HasDoubleByteGlyph(unsigned char lead, unsigned char trail) {
  return WideIndex(lead, trail) != 0;
}

const WideGlyph& DoubleByteGlyph(unsigned char lead, unsigned char trail) {
  int index = WideIndex(lead, trail);
  return index == 0 ? kMissingGlyph : glyph_data::kWide[index - 1];
}

}  // namespace tonark
