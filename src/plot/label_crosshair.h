// The crosshair of the label dialogue between two picks: PickPoint leaves
// it standing after RET and HELP, the dialogue takes it away (or shows it
// again) by drawing it once more at the same dots, so that the sheet under
// it is left as it was.
#pragma once

#include "platform/graphics.h"
#include "plotdev/plot_coordinates.h"

namespace tonark {

// The crosshair's centre stays this far inside the plot area.
inline constexpr int kCrosshairMargin_dots = 8;

class LabelCrosshair {
 public:
  // The crosshair standing at the graphics current point.
  static LabelCrosshair Standing() {
    LabelCrosshair cross;
    cross.at_ = GetCurrentPoint();
    cross.shown_ = true;
    return cross;
  }
  // Not shown yet, at the graphics current point.
  static LabelCrosshair AtCurrentPoint() {
    LabelCrosshair cross;
    cross.at_ = GetCurrentPoint();
    return cross;
  }
  void Show() {
    if (shown_) return;
    DrawCrossCursor(at_.x, at_.y, 0);
    shown_ = true;
  }
  void Remove() {
    if (!shown_) return;
    DrawCrossCursor(at_.x, at_.y, 0);
    shown_ = false;
  }

 private:
  GraphicsPoint at_;
  bool shown_ = false;
};

// The point (normalised units) moved inside the limits of the crosshair, so
// that a pick never starts where the crosshair cannot be seen.
PenPosition InsideCrosshairLimits(PenPosition p);

}  // namespace tonark
