// The stroke font of plot texts: the same shapes on the screen and on a pen
// plotter. A character cell is 9 grid units wide; its own coordinates run
// x 0..9 to the right and y 0..15 upwards from the bottom of the cell, with
// the baseline at y 4 and capitals 8 units high (top at y 12).
//
// A glyph is a run of 16-bit words ended by 999. Each other word w is one
// stroke point: gx = |w| / 100, gy = |w| % 100; w > 0 draws to the point,
// w <= 0 moves to it. At most 17 points a glyph.
#pragma once

#include <cstdint>
#include <span>

namespace tonark {

inline constexpr std::int16_t kGlyphEnd = 999;
inline constexpr int kMaxGlyphPoints = 17;
inline constexpr int kGlyphGridWidth = 9;
// Codes 0x20..0x7E have an index entry each.
inline constexpr int kFontIndexEntries = 96;

// The glyph of a character code, its end word 999 included. Codes 0x21..0x7E
// have their own glyph; every other code (blank, control codes, half-width
// katakana, either byte of a double-byte character) gets the blank, which
// draws nothing and advances one cell.
std::span<const std::int16_t> GlyphOf(unsigned char code);

// The font as stored: the word array and, for codes 0x20 + k, the position
// (counted from 1) in it where each glyph starts.
std::span<const std::int16_t> FontWords();
std::span<const int> FontIndex();

struct StrokePoint {
  int gx = 0;
  int gy = 0;
  bool draw = false;
};
constexpr StrokePoint DecodeStrokeWord(std::int16_t w) {
  int a = w < 0 ? -w : w;
  return {a / 100, a % 100, w > 0};
}

}  // namespace tonark
