// The interactive window: the screen scaled to fit the window (sharp dots at
// whole factors; the window can be resized and maximised), the keyboard (see
// sdl_keys.h), an optional mouse, the buzzer as a 2 kHz square wave. With a
// key script the window plays the script instead of taking the keyboard, so
// a test can drive the real window exactly as it drives the headless runner.
#pragma once

#include <functional>
#include <string>

#include "platform/backend/run_headless.h"

namespace tonark {

struct WindowOptions {
  // Window dots per screen dot, lowered if the desktop is too small; 0: the
  // largest size with the screen's aspect that fits the desktop.
  int scale = 0;
};

// Opens the window and runs body in it (the keys from options.keysFile if
// one is given); the window closing ends the program as a used-up key script
// does. Returns body's exit status, or 1 with a message on stderr that names
// --headless when no display can be opened, or 2 for an unreadable script.
int RunWindow(const WindowOptions& window, const RunOptions& options,
              const std::function<int()>& body);

// The factor the 640 x 400 screen is drawn at in a window of width x height
// dots: the largest that fits with the aspect kept, or a whole one when the
// window is at most a tenth larger than that (sharp dots, a dark border).
double ScreenFactorInWindow(int width, int height);

// The message for a machine without a usable display: the old program's two
// lines on missing graphics, in the screens' language (in yellow when
// `colour`, for a terminal), then what the user can do instead.
std::string NoDisplayMessage(const std::string& reason, bool colour);

}  // namespace tonark
