// Dot-level helpers shared by the graphics operations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/machine.h"

namespace tonark::graphics {

// A rectangle of dots, y upwards, inclusive; empty when left > right or
// bottom > top.
struct DotRect {
  int left = 0;
  int right = kScreenWidthDots - 1;
  int bottom = 0;
  int top = kScreenHeightDots - 1;
  bool Empty() const { return left > right || bottom > top; }
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

inline DotRect WholeScreen() { return DotRect{}; }

inline DotRect Intersect(const DotRect& a, const DotRect& b) {
  return {std::max(a.left, b.left), std::min(a.right, b.right), std::max(a.bottom, b.bottom),
          std::min(a.top, b.top)};
}

// The clip rectangle in force, cut to the screen.
inline DotRect ClipRect(const GraphicsState& g) {
  return Intersect({g.clip.x1, g.clip.x2, g.clip.y2, g.clip.y1}, WholeScreen());
}

inline std::uint16_t RotateLeft(std::uint16_t pattern, int n) {
  n &= 15;
  if (n == 0) return pattern;
  return static_cast<std::uint16_t>(pattern << n | pattern >> (16 - n));
}

// Visits the dots of the incremental (Bresenham) line from (x1, y1) to
// (x2, y2), both ends included: visit(k, x, y) with k = 0 at the start.
// Returns the line's length along its longer axis.
template <class Visit>
int VisitLine(int x1, int y1, int x2, int y2, Visit visit) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  int x = x1;
  int y = y1;
  if (dx >= dy) {
    int error = 2 * dy - dx;
    for (int k = 0; k <= dx; ++k) {
      visit(k, x, y);
      if (error > 0) {
        y += sy;
        error -= 2 * dx;
      }
      error += 2 * dy;
      x += sx;
    }
    return dx;
  }
  int error = 2 * dx - dy;
  for (int k = 0; k <= dy; ++k) {
    visit(k, x, y);
    if (error > 0) {
      x += sx;
      error -= 2 * dy;
    }
    error += 2 * dx;
    y += sy;
  }
  return dy;
}

// A patterned line: dot k is drawn where bit 15 - (k mod 16) of the pattern
// is 1, and only inside `clip`. Dots before the visible part still count, so
// a clipped line keeps the dashes of the whole line. Returns its length.
template <class Plot>
int PatternLine(int x1, int y1, int x2, int y2, std::uint16_t pattern, const DotRect& clip,
                Plot plot) {
  return VisitLine(x1, y1, x2, y2, [&](int k, int x, int y) {
    if ((pattern >> (15 - (k & 15)) & 1) != 0 && clip.Contains(x, y)) plot(x, y);
  });
}

}  // namespace tonark::graphics
