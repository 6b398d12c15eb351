// Character patterns of the text plane: 8 x 16 dots for a single-byte cell,
// 16 x 16 dots for a double-byte character over two cells. Both the window
// and the screen hard copy draw text from these patterns.
#pragma once

#include <array>
#include <cstdint>

namespace tonark {

inline constexpr int kGlyphRows = 16;

// 16 rows of 8 dots; bit 7 is the leftmost dot.
using NarrowGlyph = std::array<std::uint8_t, kGlyphRows>;
// 16 rows of 16 dots; bit 15 is the leftmost dot.
using WideGlyph = std::array<std::uint16_t, kGlyphRows>;

// True for a byte that can follow a Shift-JIS lead byte (0x40..0x7E, 0x80..0xFC).
constexpr bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The pattern of a single-byte code: ASCII, half-width katakana 0xA1..0xDF,
// the up arrow 0x1E and the down arrow 0x1F. Every other code (control bytes,
// a lead byte standing alone) is blank.
const NarrowGlyph& SingleByteGlyph(unsigned char code);

// True when lead and trail form a character of code page 932 that has a glyph.
bool HasDoubleByteGlyph(unsigned char lead, unsigned char trail);

// The pattern of a double-byte character; a code without a character (or
// without a glyph) shows as a hollow box, so a broken text is visible.
const WideGlyph& DoubleByteGlyph(unsigned char lead, unsigned char trail);

}  // namespace tonark
