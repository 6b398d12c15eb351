// Picking a point on the plot with a crosshair moved by the cursor keys.
#pragma once

namespace tonark {

// Screen only (on a plotter it returns 0 at once and changes nothing).
// (x, y) in: where the crosshair starts; out: the point picked, in the
// current coordinate mode. Returns the key that ended the picking (RET,
// HELP, ESC or CLR).
int PickPoint(float& x, float& y);

}  // namespace tonark
