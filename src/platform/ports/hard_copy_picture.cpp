#include "platform/ports/hard_copy_picture.h"

#include "platform/glyphs.h"

namespace tonark {
namespace {

constexpr int kNarrowDots = 8;
constexpr int kWideDots = 16;

// Bit n of a column word for each pattern row n that has a dot in column
// `dot` of the glyph (counted from the left).
std::uint16_t NarrowColumn(const NarrowGlyph& glyph, int dot) {
  std::uint16_t word = 0;
  for (int n = 0; n < kGlyphRows; ++n) {
    if (glyph[static_cast<std::size_t>(n)] & (0x80u >> dot)) word |= static_cast<std::uint16_t>(1u << n);
  }
  return word;
}

std::uint16_t WideColumn(const WideGlyph& glyph, int dot) {
  std::uint16_t word = 0;
  for (int n = 0; n < kGlyphRows; ++n) {
    if (glyph[static_cast<std::size_t>(n)] & (0x8000u >> dot)) word |= static_cast<std::uint16_t>(1u << n);
  }
  return word;
}

void PutPattern(CopyStrip& strip, int firstX, int width, bool reverse, auto columnOf) {
  for (int dot = 0; dot < width && firstX + dot < kScreenWidthDots; ++dot) {
    std::uint16_t word = columnOf(dot);
    auto x = static_cast<std::size_t>(firstX + dot);
    strip.columns[x] = reverse ? static_cast<std::uint16_t>(~word) : word;
    strip.reverse[x] = reverse;
  }
}

void PutTextPatterns(const TextPlane& plane, int textRow, CopyStrip& strip) {
  for (int column = 1; column <= kTextColumns; ++column) {
    const TextCell& cell = plane.At(textRow, column);
    const bool reverse = cell.attribute.reverse;
    const int firstX = (column - 1) * kNarrowDots;
    if (cell.half == CellHalf::kLeftHalf && column < kTextColumns) {
      // A reversed kanji is inverted too (menu highlights hold kanji), so
      // the copy shows the highlight the way the screen does.
      const WideGlyph& glyph = DoubleByteGlyph(cell.code, plane.At(textRow, column + 1).code);
      PutPattern(strip, firstX, kWideDots, reverse, [&](int dot) { return WideColumn(glyph, dot); });
      ++column;
    } else {
      const NarrowGlyph& glyph = SingleByteGlyph(cell.code);
      PutPattern(strip, firstX, kNarrowDots, reverse,
                 [&](int dot) { return NarrowColumn(glyph, dot); });
    }
  }
}

// Bits of the graphics dots of `count` screen rows from `firstRow`, bit 0
// the first of them.
void ReadGraphics(const GraphicsPage* page, int firstRow, int count, auto store) {
  if (page == nullptr) return;
  for (int n = 0; n < count; ++n) {
    const std::uint8_t* dots = page->Row(firstRow + n);
    for (int x = 0; x < kScreenWidthDots; ++x) {
      if (dots[x] != 0) store(static_cast<std::size_t>(x), n);
    }
  }
}

// The fixed parts of the lines. PC-PR: "ESC D ESC T16 CR ESC S0640" before a
// main line, "ESC T04 ESC D CR ESC S0640" before a gap line.
constexpr std::string_view kPcprMain("\x1b\x44\x1b\x54\x31\x36\x0d\x1b\x53\x30\x36\x34\x30", 13);
constexpr std::string_view kPcprGap("\x1b\x54\x30\x34\x1b\x44\x0d\x1b\x53\x30\x36\x34\x30", 13);
// ESC/P: line spacing 16/180 or 4/180 inch, then the 24-dot image of 1281
// columns.
constexpr std::string_view kEscpMain("\x1b\x33\x10\x1b\x2a\x27\x01\x05", 8);
constexpr std::string_view kEscpGap("\x1b\x33\x04\x1b\x2a\x27\x01\x05", 8);
constexpr std::string_view kLineEnd("\x0d\x0a", 2);

void AppendPcprLine(std::string& out, std::string_view head, auto byteOf) {
  out += head;
  for (std::size_t x = 0; x < kScreenWidthDots; ++x) out.push_back(static_cast<char>(byteOf(x)));
  out += kLineEnd;
}

// Four rows, each printed twice, as eight dots with the top at bit 7.
std::uint8_t Doubled(unsigned rows4) {
  unsigned byte = 0;
  for (int k = 0; k < 4; ++k) {
    if (rows4 & (1u << k)) byte |= 0xC0u >> (2 * k);
  }
  return static_cast<std::uint8_t>(byte);
}

// One ESC/P line: every screen column twice, then the blank column 1281.
// `first` and `second` give the 16 dots of the two printed columns of x.
void AppendEscpLine(std::string& out, std::string_view head, auto first, auto second) {
  out += head;
  auto column = [&out](std::uint16_t dots) {
    out.push_back(static_cast<char>(dots >> 8));
    out.push_back(static_cast<char>(dots & 0xFF));
    out.push_back('\0');
  };
  for (std::size_t x = 0; x < kScreenWidthDots; ++x) {
    column(first(x));
    column(second(x));
  }
  column(0);
  out += kLineEnd;
}

// Eight strip rows (starting at `shift`) of a column word as 16 doubled dots.
std::uint16_t DoubledHalf(std::uint16_t word, int shift) {
  unsigned rows = static_cast<unsigned>(word >> shift);
  return static_cast<std::uint16_t>(Doubled(rows & 0xF) << 8 | Doubled((rows >> 4) & 0xF));
}

void AppendEscpGap(std::string& out, const CopyStrip& strip,
                   const std::array<std::uint8_t, kScreenWidthDots>& gap) {
  AppendEscpLine(
      out, kEscpGap,
      [&](std::size_t x) -> std::uint16_t { return strip.reverse[x] ? 0xF000 : Doubled(gap[x]) << 8; },
      [&](std::size_t x) -> std::uint16_t { return strip.reverse[x] ? 0 : Doubled(gap[x]) << 8; });
}

void AppendPcprGap(std::string& out, const CopyStrip& strip,
                   const std::array<std::uint8_t, kScreenWidthDots>& gap) {
  AppendPcprLine(out, kPcprGap, [&](std::size_t x) { return strip.reverse[x] ? 3 : gap[x]; });
}

}  // namespace

CopyStrip BuildCopyStrip(const MachineState& state, int textRow) {
  CopyStrip strip;
  strip.hasGaps = state.text.plane.rows == 20;
  const int rowHeight = strip.hasGaps ? 20 : 16;
  const int top = (textRow - 1) * rowHeight;
  const int stripTop = strip.hasGaps ? top + 2 : top;

  PutTextPatterns(state.text.plane, textRow, strip);
  const GraphicsPage* page = state.graphics.DisplayedPage();
  ReadGraphics(page, stripTop, kGlyphRows, [&](std::size_t x, int n) {
    strip.graphics[x] |= static_cast<std::uint16_t>(1u << n);
  });
  for (std::size_t x = 0; x < kScreenWidthDots; ++x) strip.columns[x] |= strip.graphics[x];
  if (strip.hasGaps) {
    ReadGraphics(page, top, 2, [&](std::size_t x, int n) { strip.upperGap[x] |= 1u << n; });
    ReadGraphics(page, stripTop + kGlyphRows, 2,
                 [&](std::size_t x, int n) { strip.lowerGap[x] |= 1u << n; });
  }
  return strip;
}

void AppendPcprRow(std::string& out, const CopyStrip& strip) {
  if (strip.hasGaps) AppendPcprGap(out, strip, strip.upperGap);
  AppendPcprLine(out, kPcprMain, [&](std::size_t x) { return strip.columns[x] & 0xFF; });
  AppendPcprLine(out, kPcprMain, [&](std::size_t x) { return strip.columns[x] >> 8; });
  if (strip.hasGaps) AppendPcprGap(out, strip, strip.lowerGap);
}

void AppendEscpRow(std::string& out, const CopyStrip& strip) {
  // In a reverse cell only the first column of each pair carries the
  // inverted pattern; the second shows the graphics alone.
  auto second = [&](std::size_t x) { return strip.reverse[x] ? strip.graphics[x] : strip.columns[x]; };
  if (strip.hasGaps) AppendEscpGap(out, strip, strip.upperGap);
  for (int shift : {0, 8}) {
    AppendEscpLine(
        out, kEscpMain, [&](std::size_t x) { return DoubledHalf(strip.columns[x], shift); },
        [&](std::size_t x) { return DoubledHalf(second(x), shift); });
  }
  if (strip.hasGaps) AppendEscpGap(out, strip, strip.lowerGap);
}

}  // namespace tonark
