// Placing an arrow: its tip with the crosshair, then the other end of its
// shaft with a rubber band from the tip, the shaft's angle shown on the
// message row.
#include <algorithm>
#include <cmath>

#include "format/sjis.h"
#include "platform/graphics.h"
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plot/label_crosshair.h"
#include "plot/label_dialogue.h"
#include "plotdev/pick_point.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"
#include "ui/field_editor.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

// The tail starts this far (normalised units) above and right of the tip.
constexpr float kTailStart = 10.0f;
constexpr int kDottedStyle = 0;
constexpr int kCtrlPause_ms = 120;
constexpr int kPlainPause_ms = 20;
constexpr int kAngleColumn = 26;
constexpr double kDegreesPerRadian = 57.29577951308232;
// Blanks where the arrow's text goes: the text is typed afterwards.
constexpr const char* kNoText = "     ";

// The rubber band from the tip C to the tail end T, complemented into the
// picture: drawn a second time it is gone.
class RubberBand {
 public:
  RubberBand(GraphicsPoint tip, DevicePoint tail, int colour)
      : tip_(tip), tail_(tail), colour_(colour) {}
  void Draw() const { DrawStyledLine(tip_.x, tip_.y, tail_.x, tail_.y, colour_, 1); }
  DevicePoint& tail() { return tail_; }

 private:
  GraphicsPoint tip_;
  DevicePoint tail_;
  int colour_;
};

// The tail end in normalised units.
PenPosition TailPoint(DevicePoint t, const DeviceRect& a, double scale) {
  return {static_cast<float>((t.x - a.x1) / scale), static_cast<float>((t.y - a.y1) / scale)};
}

// Moves the tail end with the arrow keys held until RET or ESC; the band
// is gone when it returns.
int DragTail(RubberBand& band, float x1, float y1) {
  const DeviceRect& a = Plot().screenArea;
  const double scale = (a.y2 - a.y1) / 100.0;
  const int left = a.x1 + kCrosshairMargin_dots, right = a.x2 - kCrosshairMargin_dots;
  const int bottom = a.y1 + kCrosshairMargin_dots, top = a.y2 - kCrosshairMargin_dots;
  for (;;) {
    const KeyPoll poll = PollKeys();
    if (poll.code == kKeyEsc || poll.code == kKeyRet) {
      band.Draw();
      return poll.code;
    }
    DevicePoint moved = band.tail();
    if (!HardCopyOnCopy(poll.code)) {
      if (poll.shift == 2) Wait(kCtrlPause_ms);
      if (poll.shift == 0) Wait(kPlainPause_ms);
      // CLR and HELP are codes without arrow bits: nothing moves.
      if (poll.code < kKeyBs) {
        if (poll.code & kPollUp) moved.y = std::min(moved.y + 1, top);
        if (poll.code & kPollLeft) moved.x = std::max(moved.x - 1, left);
        if (poll.code & kPollRight) moved.x = std::min(moved.x + 1, right);
        if (poll.code & kPollDown) moved.y = std::max(moved.y - 1, bottom);
      }
    }
    const PenPosition end = TailPoint(moved, a, scale);
    const double angle = std::atan2(static_cast<double>(end.y) - y1,
                                    static_cast<double>(end.x) - x1) * kDegreesPerRadian;
    ShowNumber(kMessageRow, kAngleColumn, "(F6.1)", angle, kWhite, 0);
    band.Draw();
    band.tail() = moved;
    band.Draw();
    FlushKeys();
  }
}

}  // namespace

ArrowPlacement PlaceArrow(float height, int arrowPen, int textPen) {
  const PlotState& s = Plot();
  const DeviceRect& a = s.screenArea;
  const double scale = (a.y2 - a.y1) / 100.0;
  // Complemented with 4 the dark screen shows green, the white paper
  // (with 3) a colour that stands out from the black pens.
  const int colour = s.screenMode == PlotScreenMode::kWhitePaper ? 3 : 4;
  ArrowPlacement arrow;
  const PenPosition start = InsideCrosshairLimits(GetPenPosition());
  arrow.x1 = start.x;
  arrow.y1 = start.y;
  for (;;) {
    ClearArea(kMessageArea);
    PutText(kMessageRow, 1, TONARK_SJIS("[RET]矢印先端決定 [ESC]終了 [HELP]変更"), kWhite, 0);
    arrow.key = PickPoint(arrow.x1, arrow.y1);
    if (arrow.key == kKeyEsc || arrow.key == kKeyHelp) {
      FlushKeys();
      return arrow;
    }
    if (arrow.key == kKeyClr) {
      arrow.x1 = start.x;
      arrow.y1 = start.y;
      continue;
    }
    if (arrow.key != kKeyRet) return arrow;  // not on the screen

    // The tail: the crosshair gives way to the band from the tip.
    LabelCrosshair::Standing().Remove();
    const GraphicsPoint tip = GetCurrentPoint();
    const PenPosition tailStart =
        InsideCrosshairLimits({arrow.x1 + kTailStart, arrow.y1 + kTailStart});
    RubberBand band(tip,
                    {a.x1 + NearestInt(tailStart.x * scale), a.y1 + NearestInt(tailStart.y * scale)},
                    colour);
    SetLineStyle(kDottedStyle);
    ClearArea(kMessageArea);
    PutText(kMessageRow, 1, TONARK_SJIS("[RET]終端決定 [ESC]先端 [      ﾟ]"), kWhite, 0);
    band.Draw();
    // ESC: the tip again, where it was picked.
    if (DragTail(band, arrow.x1, arrow.y1) == kKeyEsc) continue;

    const PenPosition end = TailPoint(band.tail(), a, scale);
    arrow.x2 = end.x;
    arrow.y2 = end.y;
    // The graphics current point is left where the text will start.
    PlotArrow(arrow.x1, arrow.y1, arrow.x2, arrow.y2, kNoText, height, arrowPen, textPen);
    FlushKeys();
    ClearArea(kMessageArea);
    return arrow;
  }
}

}  // namespace tonark
