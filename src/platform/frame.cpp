/*
 * Builds the window's picture from the machine state. PaintGraphics first fills every dot from the
 * displayed page through the palette, or with black when no page is shown. Each text cell then
 * paints only its pattern dots over that, and the cursor is inverted last, only in the blink "on"
 * phase. A double-byte character is stored as a left-half cell and a right-half cell, and each
 * half takes its 8 dots of the 16-dot glyph from the pair. ShownPicture copies what composing
 * reads, so that Same can report an unchanged picture after Remember has recorded the last one
 * presented.
 */
#include "platform/frame.h"

#include <algorithm>
#include <array>

#include "platform/glyphs.h"
#include "platform/png.h"

namespace tonark {

namespace {

constexpr int kCellDots = 8;
// The underline replaces the glyph's last row; the cursor covers rows 14 and 15 of the 16-row
// glyph.
constexpr int kUnderlineGlyphRow = kGlyphRows - 1;
constexpr int kCursorFirstGlyphRow = kGlyphRows - 2;

struct RowLayout {
  int height;  // dot rows per text row
  int gap;     // blank dot rows above the glyph
};

// With 20 text rows, each row is 20 dots high, with 2 blank rows above the glyph and so 2 below.
// Any other count uses 16-dot rows with no gap, so 25 rows fill 400 dots.
RowLayout LayoutOf(const TextPlane& plane) {
  return plane.rows == 20 ? RowLayout{20, 2} : RowLayout{16, 0};
}

// The 8 dots (bit 7 leftmost) of one glyph row of a cell.
std::uint8_t CellGlyphRow(const std::array<TextCell, kTextColumns>& row, int column, int glyphRow) {
  const TextCell& cell = row[static_cast<std::size_t>(column)];
  switch (cell.half) {
    case CellHalf::kSingle:
      return SingleByteGlyph(cell.code)[static_cast<std::size_t>(glyphRow)];
    case CellHalf::kLeftHalf:
      if (column + 1 >= kTextColumns) return 0;
      return static_cast<std::uint8_t>(
          DoubleByteGlyph(
              cell.code,
              row[static_cast<std::size_t>(column) + 1].code)[static_cast<std::size_t>(glyphRow)] >>
          8);
    case CellHalf::kRightHalf:
      if (column == 0) return 0;
      return static_cast<std::uint8_t>(
          DoubleByteGlyph(row[static_cast<std::size_t>(column) - 1].code,
                          cell.code)[static_cast<std::size_t>(glyphRow)] &
          0xFF);
  }
  // Reached only when half holds a value outside the three enumerators.
  return 0;
}

void PaintGraphics(const GraphicsState& graphics, std::span<FrameDot> dots) {
  const GraphicsPage* page = graphics.DisplayedPage();
  if (page == nullptr) {
    std::fill(dots.begin(), dots.end(), TextColourDot(kBlack));
    return;
  }
  // The palette is turned into dots once, so the loop below does one table lookup per dot. The &
  // 0x0F keeps the index inside the 16 entries.
  std::array<FrameDot, kPaletteSize> colours{};
  for (int i = 0; i < kPaletteSize; ++i)
    colours[static_cast<std::size_t>(i)] =
        PaletteDot(graphics.palette[static_cast<std::size_t>(i)]);
  for (std::size_t i = 0; i < kFrameDots; ++i) dots[i] = colours[page->dots[i] & 0x0F];
}

void PaintCell(const std::array<TextCell, kTextColumns>& row, int column, int top,
               const RowLayout& layout, std::span<FrameDot> dots) {
  const TextCell& cell = row[static_cast<std::size_t>(column)];
  const TextAttribute& a = cell.attribute;
  FrameDot colour = TextColourDot(a.colour);
  int left = column * kCellDots;
  // The loop runs over the whole text-row height, not just the glyph, so a reversed cell also
  // fills its blank gap rows: their bits go from 0 to 0xFF.
  for (int dotRow = 0; dotRow < layout.height; ++dotRow) {
    int glyphRow = dotRow - layout.gap;
    std::uint8_t bits = 0;
    if (glyphRow >= 0 && glyphRow < kGlyphRows) {
      bits = CellGlyphRow(row, column, glyphRow);
      if (a.underline && glyphRow == kUnderlineGlyphRow) bits = 0xFF;
    }
    if (a.reverse) bits = static_cast<std::uint8_t>(~bits);
    // Zero bits leave the graphics dots already painted behind the cell.
    if (bits == 0) continue;
    FrameDot* out = dots.data() + static_cast<std::size_t>(top + dotRow) * kScreenWidthDots + left;
    for (int x = 0; x < kCellDots; ++x)
      if (bits & (0x80 >> x)) out[x] = colour;
  }
}

void PaintCursor(const TextState& text, const RowLayout& layout, std::span<FrameDot> dots) {
  if (!text.cursorVisible || text.cursorRow < 0 || text.cursorRow >= text.plane.rows ||
      text.cursorColumn < 0 || text.cursorColumn >= kTextColumns)
    return;
  const auto& row = text.plane.cells[static_cast<std::size_t>(text.cursorRow)];
  // The cursor widens to two cells only on a left half that has its right half on screen.
  bool wide = row[static_cast<std::size_t>(text.cursorColumn)].half == CellHalf::kLeftHalf &&
              text.cursorColumn + 1 < kTextColumns;
  int width = wide ? 2 * kCellDots : kCellDots;
  // For example, cursor row 3 in the 20-row layout gives 60 + 2 + 14 = 76, so dot rows 76 and 77
  // are inverted. In the 16-row layout, row 3 gives dot rows 62 and 63.
  int top = text.cursorRow * layout.height + layout.gap + kCursorFirstGlyphRow;
  for (int y = top; y < top + 2; ++y) {
    FrameDot* out = dots.data() + static_cast<std::size_t>(y) * kScreenWidthDots +
                    text.cursorColumn * kCellDots;
    for (int x = 0; x < width; ++x) out[x] ^= 0xFFFFFF;
  }
}

}  // namespace

// For example, colour 6 (red 2 + green 4) gives 0xFFFF00.
FrameDot TextColourDot(int colour) {
  // The colour code's bits are blue 1, red 2, green 4.
  FrameDot dot = 0;
  if (colour & 2) dot |= 0xFF0000;
  if (colour & 4) dot |= 0x00FF00;
  if (colour & 1) dot |= 0x0000FF;
  return dot;
}

FrameDot PaletteDot(const PaletteEntry& entry) {
  // Multiplying by 17 spreads 0..15 evenly over 0..255; for example, 10 becomes 170 (0xAA).
  return static_cast<FrameDot>((entry.red & 0x0F) * 17) << 16 |
         static_cast<FrameDot>((entry.green & 0x0F) * 17) << 8 |
         static_cast<FrameDot>((entry.blue & 0x0F) * 17);
}

void ComposeFrame(const MachineState& state, const FrameOptions& options,
                  std::span<FrameDot> dots) {
  // A span of any other size is left untouched.
  if (dots.size() != kFrameDots) return;
  PaintGraphics(state.graphics, dots);
  const TextState& text = state.text;
  RowLayout layout = LayoutOf(text.plane);
  // The row count is capped so that rows times the row height never paints below the frame.
  int rows = std::min(text.plane.rows, kScreenHeightDots / layout.height);
  for (int r = 0; r < rows; ++r) {
    const auto& row = text.plane.cells[static_cast<std::size_t>(r)];
    for (int c = 0; c < kTextColumns; ++c) {
      const TextAttribute& a = row[static_cast<std::size_t>(c)].attribute;
      // A hidden cell, or a blinking cell in its off phase, leaves the graphics showing through.
      if (a.hidden || (a.blink && !options.blinkOn)) continue;
      PaintCell(row, c, r * layout.height, layout, dots);
    }
  }
  if (options.blinkOn) PaintCursor(text, layout, dots);
}

std::vector<FrameDot> ComposeFrame(const MachineState& state, const FrameOptions& options) {
  std::vector<FrameDot> dots(kFrameDots);
  ComposeFrame(state, options, dots);
  return dots;
}

bool WriteScreenPng(const MachineState& state, const std::string& path) {
  std::vector<FrameDot> dots = ComposeFrame(state, FrameOptions{.blinkOn = true});
  return WritePng(path, kScreenWidthDots, kScreenHeightDots, dots) == PngStatus::kOk;
}

bool FrameHasBlink(const MachineState& state) {
  const TextState& text = state.text;
  // A visible cursor counts as blinking because it shares the cells' phase. A hidden blinking cell
  // does not count, since it looks the same in both phases.
  if (text.cursorVisible && text.cursorRow < text.plane.rows) return true;
  for (int r = 0; r < text.plane.rows; ++r)
    for (const TextCell& cell : text.plane.cells[static_cast<std::size_t>(r)])
      if (cell.attribute.blink && !cell.attribute.hidden) return true;
  return false;
}

bool ShownPicture::Same(const MachineState& state, bool blinkOn) const {
  if (!valid_) return false;
  const GraphicsState& g = state.graphics;
  const TextState& text = state.text;
  if (g.displayPage != displayPage_ || g.palette != palette_) return false;
  if (text.cursorRow != cursorRow_ || text.cursorColumn != cursorColumn_ ||
      text.cursorVisible != cursorVisible_ || text.plane.rows != plane_.rows)
    return false;
  if (text.plane.cells != plane_.cells) return false;
  // Page dots are compared only while a page is displayed. With none, the frame is all black
  // whatever dots_ holds.
  if (const GraphicsPage* page = g.DisplayedPage(); page != nullptr && page->dots != dots_) {
    return false;
  }
  // The phase matters only when something blinks; otherwise both phases give the same frame.
  return blinkOn == blinkOn_ || !FrameHasBlink(state);
}

void ShownPicture::Remember(const MachineState& state, bool blinkOn) {
  const GraphicsState& g = state.graphics;
  const TextState& text = state.text;
  valid_ = true;
  blinkOn_ = blinkOn;
  displayPage_ = g.displayPage;
  palette_ = g.palette;
  plane_ = text.plane;
  cursorRow_ = text.cursorRow;
  cursorColumn_ = text.cursorColumn;
  cursorVisible_ = text.cursorVisible;
  // When no page is displayed, dots_ keeps older contents, which Same ignores in that case.
  if (const GraphicsPage* page = g.DisplayedPage(); page != nullptr) dots_ = page->dots;
}

}  // namespace tonark
