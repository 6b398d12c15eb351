// What the window's keyboard means to the machine: the special keys of the
// old keyboard on a PC keyboard, and typed text turned into Shift-JIS.
//
//   Esc ESC, Enter RET, Backspace BS, Tab TAB, PageDown ROLL UP,
//   PageUp ROLL DOWN, Insert INS, Delete DEL, arrows, Home CLR,
//   F1 and End HELP, F12 and Print COPY, Pause STOP;
//   Shift gives shift 1, Ctrl shift 2.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keycode.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace tonark {

// The special key code (kKeyEsc ...) of a window key, 0 when the key is no
// special key (letters come as text; function keys without a meaning are
// ignored).
int SpecialKeyCode(SDL_Keycode key);

// kModShift | kModCtrl from SDL's modifier state.
int ShiftBits(Uint16 sdlModifiers);

// Typed UTF-8 text (keyboard or input method) as Shift-JIS characters, one
// string per character (a kanji as its lead and trail byte). Characters that
// code page 932 lacks are dropped; the yen sign and the overline of a
// Japanese keyboard become 0x5C and 0x7E, which the old screen shows so.
std::vector<std::string> TypedTextToSjis(std::string_view utf8);

// Turns the window's events into the machine's input events.
class SdlInput {
 public:
  enum class Outcome : std::uint8_t {
    kNone,     // nothing beyond the events appended
    kCloseButton,  // the window's close button: the program asks about unsaved work
    kClosed,       // the program was told to quit (a signal): it ends at once
    kExposed,  // the window must be drawn again
  };

  // Mouse movement in window dots is divided by the window's scale.
  void SetScale(int scale) { scale_ = scale < 1 ? 1 : scale; }
  // Appends what `event` means for the machine to `events`.
  Outcome Translate(const SDL_Event& event, std::vector<KeyEvent>& events);

 private:
  void TranslateKey(const SDL_KeyboardEvent& key, std::vector<KeyEvent>& events);
  void TranslateMouseMotion(const SDL_MouseMotionEvent& motion, std::vector<KeyEvent>& events);

  int scale_ = 1;
  int shift_ = 0;         // kModShift | kModCtrl held now
  int mouseButtons_ = 0;  // bit 1 left, bit 2 right
  int mouseRestX_ = 0;    // window dots not yet worth one screen dot
  int mouseRestY_ = 0;
};

}  // namespace tonark
