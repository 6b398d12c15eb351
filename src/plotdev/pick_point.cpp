/*
 * Lets the user pick a point on the screen plot with a crosshair steered by the cursor keys, then
 * turns the crosshair's dot position back into the coordinate mode in force and moves the pen
 * there. The crosshair stays a margin inside the screen area, SHIFT moves it three dots a step,
 * and CTRL pauses between steps.
 */
#include "plotdev/pick_point.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_device.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_state.h"

namespace tonark {
namespace {

// The 17-dot crosshair stays inside the plot area.
constexpr int kCrosshairMargin = 8;
constexpr int kCtrlPause_ms = 130;

void Crosshair(int x, int y) { DrawCrossCursor(x, y, 0); }

}  // namespace

int PickPoint(float& x, float& y) {
  EnsurePlotInitialised();
  PlotState& s = Plot();
  // A device that cannot pick returns 0 and leaves x and y as they came in.
  if (!CurrentPlotDevice().Picks()) return 0;
  const DeviceRect& a = s.screenArea;
  const int left = a.x1 + kCrosshairMargin, right = a.x2 - kCrosshairMargin;
  const int bottom = a.y1 + kCrosshairMargin, top = a.y2 - kCrosshairMargin;
  ShowCursor(0);
  // Moving the pen first makes the graphics current point the crosshair's start, in dots.
  PlotMove(x, y);
  GraphicsPoint c = GetCurrentPoint();
  int key = 0;
  for (;;) {
    SetViewPort(a.x1, a.x2, a.y1, a.y2);
    Crosshair(c.x, c.y);
    KeyPoll poll = PollKeys();
    key = poll.code;
    // A hard-copy key copies the screen and the loop goes on without moving.
    if (HardCopyOnCopy(key)) {
      FlushKeys();
      Crosshair(c.x, c.y);
      FlushKeys();
      continue;
    }
    if (key == kKeyRet || key == kKeyHelp) break;
    if (key == kKeyEsc || key == kKeyClr) {
      Crosshair(c.x, c.y);
      break;
    }
    Crosshair(c.x, c.y);
    int step = poll.shift == 1 ? 3 : 1;
    // A flicker of the crosshair between steps; CTRL slows it down for
    // placing a point to the dot.
    Crosshair(c.x, c.y);
    if (poll.shift == 2) Wait(kCtrlPause_ms);
    Crosshair(c.x, c.y);
    // The direction bits are tested separately, so two keys held together step diagonally.
    if (key & kPollUp) c.y = std::min(c.y + step, top);
    if (key & kPollLeft) c.x = std::max(c.x - step, left);
    if (key & kPollRight) c.x = std::min(c.x + step, right);
    if (key & kPollDown) c.y = std::max(c.y - step, bottom);
    FlushKeys();
  }
  FlushKeys();
  // One normalised unit is the area's height over 100: with y2 - y1 = 340, scale is 3.4, and a dot
  // 170 above y1 gives y = 50.
  double scale = (a.y2 - a.y1) / 100.0;
  if (s.coordinateMode == kUserWindow) {
    const PlotRect& w = s.window;
    // Linear map of the screen area onto the user window, so the area's edges give the window's
    // edges.
    x = static_cast<float>((c.x - a.x1) * (static_cast<double>(w.x2) - w.x1) / (a.x2 - a.x1) +
                           w.x1);
    y = static_cast<float>((c.y - a.y1) * (static_cast<double>(w.y2) - w.y1) / (a.y2 - a.y1) +
                           w.y1);
  } else {
    x = static_cast<float>((c.x - a.x1) / scale);
    y = static_cast<float>((c.y - a.y1) / scale);
  }
  PlotMove(x, y);
  // The loop set the viewport to the whole screen area; this puts back the frame or area clip.
  RestorePlotClip();
  return key;
}

}  // namespace tonark
