// Graphics pages, palette, clip rectangle, colours and clearing.
#include "platform/graphics.h"

#include <algorithm>

#include "platform/graphics_internal.h"
#include "platform/machine_internal.h"

namespace tonark {
namespace {

using machine::Low16;

GraphicsState& Graphics() { return Machine().graphics; }

// Indexed by style; style 10, 0xFFFF, draws every dot.
constexpr std::array<std::uint16_t, kLineStyleCount> kLineStylePatterns = {
    0xAAAA, 0x8080, 0x8888, 0xCCCC, 0xF0F0, 0xFCFC, 0xFFF0, 0xFFE4, 0xFF9C, 0xFF24, 0xFFFF};

// Entries 1..7 follow the text colour bits (1 blue, 2 red, 4 green) at full intensity. Entry 8 is
// grey, and 9..15 repeat 1..7 at intensity 10.
constexpr std::array<PaletteEntry, kPaletteSize> kStartupPalette = {{
    {0, 0, 0}, {0, 0, 15}, {15, 0, 0}, {15, 0, 15},
    {0, 15, 0}, {0, 15, 15}, {15, 15, 0}, {15, 15, 15},
    {7, 7, 7}, {0, 0, 10}, {10, 0, 0}, {10, 0, 10},
    {0, 10, 0}, {0, 10, 10}, {10, 10, 0}, {10, 10, 10},
}};

void FillRect(GraphicsPage& page, const graphics::DotRect& rect, std::uint8_t colour) {
  for (int y = rect.bottom; y <= rect.top; ++y) {
    auto* row = page.dots.data() + GraphicsPage::Index(rect.left, y);
    std::fill(row, row + (rect.right - rect.left + 1), colour);
  }
}

}  // namespace

std::uint16_t LineStylePattern(int style) {
  if (style < 0 || style >= kLineStyleCount) return kLineStylePatterns[kSolidLineStyle];
  return kLineStylePatterns[static_cast<std::size_t>(style)];
}

PaletteEntry StartupPalette(int index) {
  // The & 15 maps any index onto an entry; for example, 17 gives entry 1.
  return kStartupPalette[static_cast<std::size_t>(index & 15)];
}

void InitGraphics() {
  GraphicsState& g = Graphics();
  g.activePage = 1;
  g.displayPage = 1;
  for (auto& page : g.pages) std::fill(page.dots.begin(), page.dots.end(), 0);
  for (int i = 0; i < kPaletteSize; ++i) g.palette[static_cast<std::size_t>(i)] = StartupPalette(i);
  g.viewPort = ViewPort{};
  g.clip = ViewPort{};
  g.drawColour = 7;
  SetLineStyle(kSolidLineStyle);
  // Since y counts upwards, (0, 399) is the top-left dot.
  g.current = GraphicsPoint{0, kScreenHeightDots - 1};
  machine::MarkChanged();
}

void SetGraphicsPages(int active, int display) {
  GraphicsState& g = Graphics();
  active = Low16(active);
  display = Low16(display);
  // Out-of-range values keep the previous page; for example, active 3 changes nothing.
  if (active == 1 || active == 2) g.activePage = active;
  if (display >= 0 && display <= 2) g.displayPage = display;
  machine::MarkChanged();
}

void SetViewPort(int x1, int x2, int y1, int y2) {
  x1 = Low16(x1);
  x2 = Low16(x2);
  y1 = Low16(y1);
  y2 = Low16(y2);
  // Stored as left, right, top, bottom: SetViewPort(10, 0, 5, 50) gives {0, 10, 50, 5}. The clip
  // follows the viewport.
  ViewPort v{std::min(x1, x2), std::max(x1, x2), std::max(y1, y2), std::min(y1, y2)};
  Graphics().viewPort = v;
  Graphics().clip = v;
}

ViewPort GetViewPort() { return Graphics().viewPort; }

void SetPalette(int index, int red, int green, int blue) {
  index = Low16(index);
  if (index < 0 || index >= kPaletteSize) return;
  // Levels are clamped to 0..15, so 20 becomes 15 and -3 becomes 0.
  auto level = [](int v) { return static_cast<std::uint8_t>(std::clamp(Low16(v), 0, 15)); };
  Graphics().palette[static_cast<std::size_t>(index)] = {level(red), level(green), level(blue)};
  machine::MarkChanged();
}

void ClearGraphics(int mode) {
  GraphicsState& g = Graphics();
  mode = Low16(mode);
  // Mode 3 widens the clip to the whole screen before the bit-2 step, so the whole drawing page is
  // cleared, not just the old clip.
  if (mode == 3) g.clip = ViewPort{};
  if (mode & 1) {
    for (int r = 0; r < kMaxTextRows; ++r) machine::ClearCells(r, 0, kTextColumns - 1);
  }
  if (mode & 2) {
    graphics::DotRect rect = graphics::ClipRect(g);
    if (!rect.Empty()) FillRect(g.DrawingPage(), rect, 0);
  }
  machine::MarkChanged();
}

void ClearGraphicsPage() { ClearGraphics(2); }

// The & 15 keeps the colour inside the 16-entry palette.
void SetDrawColour(int c) { Graphics().drawColour = Low16(c) & 15; }

// Styles outside 0..10 draw solid lines. A new style starts its dashes
// afresh.
void SetLineStyle(int n) {
  GraphicsState& g = Graphics();
  n = Low16(n);
  g.lineStyle = (n >= 0 && n < kLineStyleCount) ? n : kSolidLineStyle;
  // Reloading the pattern restarts the dashes at its first dot.
  g.pattern = LineStylePattern(g.lineStyle);
}

void MoveTo(int x, int y) { Graphics().current = {Low16(x), Low16(y)}; }

GraphicsPoint GetCurrentPoint() { return Graphics().current; }

}  // namespace tonark
