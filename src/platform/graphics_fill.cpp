// Filled rectangles, pattern fills and ellipses.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/machine_internal.h"

namespace tonark {
namespace {

using machine::Low16;

GraphicsState& Graphics() { return Machine().graphics; }

// Fill patterns 1..16: 8 rows from the top, bit 7 the leftmost dot.
constexpr std::array<std::array<std::uint8_t, 8>, 16> kFillPatterns = {{
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0xAA, 0x00, 0x55, 0x00, 0xAA, 0x00, 0x55, 0x00},
    {0x11, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00, 0x00},
    {0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55},
    {0x80, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41},
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF},
    {0x11, 0xFF, 0x11, 0x11, 0x11, 0xFF, 0x11, 0x11},
    {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF},
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF},
    {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},
}};

struct SortedBox {
  int left, right, bottom, top;
};

SortedBox Sort(int x1, int x2, int y1, int y2) {
  x1 = Low16(x1);
  x2 = Low16(x2);
  y1 = Low16(y1);
  y2 = Low16(y2);
  return {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

// A solid outline of the box in `colour`, clipped.
void SolidOutline(const SortedBox& b, std::uint8_t colour) {
  GraphicsState& g = Graphics();
  GraphicsPage& page = g.DrawingPage();
  graphics::DotRect clip = graphics::ClipRect(g);
  auto plot = [&](int x, int y) { page.Set(x, y, colour); };
  graphics::PatternLine(b.left, b.top, b.right, b.top, 0xFFFF, clip, plot);
  graphics::PatternLine(b.left, b.top, b.left, b.bottom, 0xFFFF, clip, plot);
  graphics::PatternLine(b.left, b.bottom, b.right, b.bottom, 0xFFFF, clip, plot);
  graphics::PatternLine(b.right, b.top, b.right, b.bottom, 0xFFFF, clip, plot);
}

// Fills the box cut to the clip rectangle; colourAt(screenRow, x) gives each
// dot. False when nothing of the box is visible.
template <class ColourAt>
bool FillVisible(const SortedBox& b, ColourAt colourAt) {
  GraphicsState& g = Graphics();
  graphics::DotRect rect =
      graphics::Intersect({b.left, b.right, b.bottom, b.top}, graphics::ClipRect(g));
  if (rect.Empty()) return false;
  GraphicsPage& page = g.DrawingPage();
  for (int y = rect.top; y >= rect.bottom; --y) {
    std::uint8_t* row = page.dots.data() + GraphicsPage::Index(rect.left, y);
    for (int x = rect.left; x <= rect.right; ++x) *row++ = colourAt(y, x);
  }
  machine::MarkChanged();
  return true;
}

// The same for one colour: each row of the box is filled at once.
bool FillVisibleSolid(const SortedBox& b, std::uint8_t colour) {
  GraphicsState& g = Graphics();
  graphics::DotRect rect =
      graphics::Intersect({b.left, b.right, b.bottom, b.top}, graphics::ClipRect(g));
  if (rect.Empty()) return false;
  GraphicsPage& page = g.DrawingPage();
  const std::size_t width = static_cast<std::size_t>(rect.right - rect.left + 1);
  for (int y = rect.top; y >= rect.bottom; --y) {
    std::uint8_t* row = page.dots.data() + GraphicsPage::Index(rect.left, y);
    std::fill(row, row + width, colour);
  }
  machine::MarkChanged();
  return true;
}

int Mod8(int v) { return ((v % 8) + 8) % 8; }

void PlotClipped(GraphicsPage& page, const graphics::DotRect& clip, int x, int y,
                 std::uint8_t colour) {
  if (clip.Contains(x, y)) page.Set(x, y, colour);
}

}  // namespace

void FillBox(int x1, int x2, int y1, int y2) {
  GraphicsState& g = Graphics();
  SortedBox box = Sort(x1, x2, y1, y2);
  const auto colour = static_cast<std::uint8_t>(g.drawColour);
  if (FillVisibleSolid(box, colour)) SolidOutline(box, colour);
  g.current = {Low16(x2), Low16(y2)};
}

// Patterns are anchored at the top-left corner of the clip rectangle.
void FillBoxPattern(int x1, int x2, int y1, int y2, int colour, int pattern, int red, int green,
                    int blue, int fourth) {
  GraphicsState& g = Graphics();
  int number = Low16(pattern);
  if (number < 1 || number > 16) number = 1;
  const auto& rows = kFillPatterns[static_cast<std::size_t>(number - 1)];
  const auto on = static_cast<std::uint8_t>(((Low16(red) & 1) << 1) | ((Low16(green) & 1) << 2) |
                                            (Low16(blue) & 1) | ((Low16(fourth) & 1) << 3));
  const int anchorRow = kScreenHeightDots - 1 - g.clip.y1;
  const int anchorX = g.clip.x1;
  SortedBox box = Sort(x1, x2, y1, y2);
  // The pattern's eight dots of each row, by the dot's place in it.
  std::array<std::array<std::uint8_t, 8>, 8> dotsOfRow{};
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      dotsOfRow[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
          (rows[static_cast<std::size_t>(r)] >> (7 - c) & 1) != 0 ? on : 0;
    }
  }
  bool drawn = FillVisible(box, [&](int y, int x) -> std::uint8_t {
    int screenRow = kScreenHeightDots - 1 - y;
    return dotsOfRow[static_cast<std::size_t>(Mod8(screenRow - anchorRow))]
                    [static_cast<std::size_t>(Mod8(x - anchorX))];
  });
  if (drawn) SolidOutline(box, static_cast<std::uint8_t>(Low16(colour) & 15));
}

// Midpoint ellipse around the current point, solid, clipped.
void DrawEllipse(int rx, int ry) {
  GraphicsState& g = Graphics();
  GraphicsPage& page = g.DrawingPage();
  const graphics::DotRect clip = graphics::ClipRect(g);
  const auto colour = static_cast<std::uint8_t>(g.drawColour);
  const int cx = g.current.x;
  const int cy = g.current.y;
  // Radii beyond any visible use are capped so that the decision terms stay
  // inside 64 bits.
  constexpr int kMaxRadius = 16383;
  const std::int64_t a = std::min(std::abs(Low16(rx)), kMaxRadius);
  const std::int64_t b = std::min(std::abs(Low16(ry)), kMaxRadius);
  auto plot4 = [&](std::int64_t x, std::int64_t y) {
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    PlotClipped(page, clip, cx + px, cy + py, colour);
    PlotClipped(page, clip, cx - px, cy + py, colour);
    PlotClipped(page, clip, cx + px, cy - py, colour);
    PlotClipped(page, clip, cx - px, cy - py, colour);
  };
  machine::MarkChanged();
  if (a == 0 || b == 0) {
    // A flat ellipse is a line through the centre.
    for (std::int64_t x = 0; x <= a; ++x) plot4(x, 0);
    for (std::int64_t y = 0; y <= b; ++y) plot4(0, y);
    return;
  }
  const std::int64_t a2 = a * a;
  const std::int64_t b2 = b * b;
  std::int64_t x = 0;
  std::int64_t y = b;
  // Region 1: slope above -1; decisions are scaled by 4.
  std::int64_t d = 4 * b2 - 4 * a2 * b + a2;
  while (b2 * x < a2 * y) {
    plot4(x, y);
    if (d >= 0) {
      d += 4 * a2 * (1 - y) * 2;
      --y;
    }
    d += 4 * b2 * (2 * x + 3);
    ++x;
  }
  // Region 2: from the end of region 1 down to y = 0.
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    plot4(x, y);
    if (d <= 0) {
      d += 4 * b2 * (2 * x + 2);
      ++x;
    }
    d += 4 * a2 * (3 - 2 * y);
    --y;
  }
}

}  // namespace tonark
