// Styled lines, box outlines, complement lines and the crosshair.
#include <algorithm>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/machine_internal.h"

namespace tonark {
namespace {

using machine::Low16;

GraphicsState& Graphics() { return Machine().graphics; }

// A line in the draw colour with the pattern in force, clipped; afterwards
// the pattern is rotated by the line's length so that the next line, which
// starts on this one's end point, continues the dashes.
void PhasedLine(int x1, int y1, int x2, int y2) {
  GraphicsState& g = Graphics();
  GraphicsPage& page = g.DrawingPage();
  const auto colour = static_cast<std::uint8_t>(g.drawColour);
  int length = graphics::PatternLine(x1, y1, x2, y2, g.pattern, graphics::ClipRect(g),
                                     [&](int x, int y) { page.Set(x, y, colour); });
  g.pattern = graphics::RotateLeft(g.pattern, length);
  machine::MarkChanged();
}

}  // namespace

void LineTo(int x, int y) {
  GraphicsState& g = Graphics();
  x = Low16(x);
  y = Low16(y);
  PhasedLine(g.current.x, g.current.y, x, y);
  g.current = {x, y};
}

// Top, left, bottom and right edge, in this order, each going on with the
// dashes where the one before stopped.
void DrawBox(int x1, int x2, int y1, int y2) {
  x1 = Low16(x1);
  x2 = Low16(x2);
  y1 = Low16(y1);
  y2 = Low16(y2);
  PhasedLine(x1, y1, x2, y1);
  PhasedLine(x1, y1, x1, y2);
  PhasedLine(x1, y2, x2, y2);
  PhasedLine(x2, y1, x2, y2);
  Graphics().current = {x2, y2};
}

// The phase of the line style is left as it is, so the second of two equal
// calls complements exactly the dots of the first.
void DrawStyledLine(int x1, int y1, int x2, int y2, int colour, int op) {
  GraphicsState& g = Graphics();
  GraphicsPage& page = g.DrawingPage();
  const auto c = static_cast<std::uint8_t>(Low16(colour) & 15);
  const bool complement = Low16(op) == 1;
  graphics::PatternLine(Low16(x1), Low16(y1), Low16(x2), Low16(y2), g.pattern,
                        graphics::WholeScreen(), [&](int x, int y) {
                          page.Set(x, y, complement ? page.At(x, y) ^ c : c);
                        });
  machine::MarkChanged();
}

void DrawCrossCursor(int x, int y, int mode) {
  GraphicsState& g = Graphics();
  GraphicsPage& page = g.DrawingPage();
  x = Low16(x);
  y = Low16(y);
  const bool exclusive = Low16(mode) == 0;
  const int half = kCrosshairDots / 2;
  for (int row = 0; row < kCrosshairDots; ++row) {
    for (int col = 0; col < kCrosshairDots; ++col) {
      std::uint8_t dot = g.crosshair[static_cast<std::size_t>(row * kCrosshairDots + col)];
      int px = x - half + col;
      int py = y + half - row;  // image rows run downwards
      if (dot == 0 || !GraphicsPage::Inside(px, py)) continue;
      std::uint8_t old = page.At(px, py);
      page.Set(px, py, exclusive ? old ^ dot : old | dot);
    }
  }
  g.current = {x, y};
  machine::MarkChanged();
}

}  // namespace tonark
