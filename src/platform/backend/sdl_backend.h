// The interactive window: the screen at an integer scale, the keyboard (see
// sdl_keys.h), an optional mouse, the buzzer as a 2 kHz square wave. With a
// key script the window plays the script instead of taking the keyboard, so
// a test can drive the real window exactly as it drives the headless runner.
#pragma once

#include <functional>
#include <string>

#include "platform/backend/run_headless.h"

namespace tonark {

struct WindowOptions {
  int scale = 2;  // window dots per screen dot; lowered if the desktop is too small
};

// Opens the window and runs body in it (the keys from options.keysFile if
// one is given); the window closing ends the program as a used-up key script
// does. Returns body's exit status, or 1 with a message on stderr that names
// --headless when no display can be opened, or 2 for an unreadable script.
int RunWindow(const WindowOptions& window, const RunOptions& options,
              const std::function<int()>& body);

// The message for a machine without a usable display: the old program's two
// lines on missing graphics (in yellow when `colour`, for a terminal), then
// what the user can do instead.
std::string NoDisplayMessage(const std::string& reason, bool colour);

}  // namespace tonark
