/*
 * Turns SDL window events into the machine's key, text, modifier and mouse events. SdlInput
 * carries state from one event to the next: the held Shift/Ctrl bits, the mouse buttons held and
 * the mouse movement not yet worth a screen dot. Events must therefore pass through one instance
 * in the order they arrive. Translate appends its input events to the caller's vector and reports,
 * through its Outcome, the window closing or needing to be drawn again.
 */
#include "platform/backend/sdl_keys.h"

#include <SDL2/SDL_keyboard.h>

#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace tonark {

int SpecialKeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
      return kKeyEsc;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyRet;
    case SDLK_BACKSPACE:
      return kKeyBs;
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_PAGEDOWN:
      return kKeyRollUp;
    case SDLK_PAGEUP:
      return kKeyRollDown;
    case SDLK_INSERT:
      return kKeyIns;
    case SDLK_DELETE:
      return kKeyDel;
    case SDLK_UP:
      return kKeyUp;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_HOME:
      return kKeyClr;
    case SDLK_F1:
    case SDLK_END:
    case SDLK_HELP:
      return kKeyHelp;
    case SDLK_F12:
    case SDLK_PRINTSCREEN:
      return kKeyCopy;
    case SDLK_PAUSE:
      return kKeyStop;
    default:
      return 0;
  }
}

int ShiftBits(Uint16 sdlModifiers) {
  return ((sdlModifiers & KMOD_SHIFT) ? kModShift : 0) |
         ((sdlModifiers & KMOD_CTRL) ? kModCtrl : 0);
}

std::vector<std::string> TypedTextToSjis(std::string_view utf8) {
  std::vector<std::string> characters;
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    // The byte count comes from the lead byte alone, so 0xE3 gives 3; a stray continuation byte
    // (0x80 to 0xBF) is taken as one byte on its own.
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 1;
    // A sequence cut short at the end is clipped to the bytes left, so substr never runs past the
    // text.
    if (i + length > utf8.size()) length = utf8.size() - i;
    std::string_view one = utf8.substr(i, length);
    i += length;
    if (one.size() == 1 && (lead < 0x20 || lead == 0x7F)) {
      continue;  // control bytes come as keys, never as text
    } else if (one == "\u00A5") {
      characters.emplace_back("\x5C");
    } else if (one == "\u203E") {
      characters.emplace_back("\x7E");
    } else if (std::string sjis = ToSjis(one); !sjis.empty() && (sjis != "?" || one == "?")) {
      characters.push_back(sjis);
    }
  }
  return characters;
}

namespace {

bool IsModifierKey(SDL_Keycode key) {
  return key == SDLK_LSHIFT || key == SDLK_RSHIFT || key == SDLK_LCTRL || key == SDLK_RCTRL;
}

}  // namespace

SdlInput::Outcome SdlInput::Translate(const SDL_Event& event, std::vector<KeyEvent>& events) {
  switch (event.type) {
    case SDL_QUIT:
      return Outcome::kClosed;
    case SDL_WINDOWEVENT:
      // The close button is kept apart from SDL_QUIT so that the program can ask about unsaved
      // work first.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Outcome::kCloseButton;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) return Outcome::kExposed;
      // Resized or maximised: the screen is drawn again at the new size.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return Outcome::kExposed;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event.key, events);
      break;
    case SDL_TEXTINPUT:
      for (std::string& character : TypedTextToSjis(event.text.text))
        events.push_back(KeyEvent::Text(std::move(character), shift_));
      break;
    case SDL_MOUSEMOTION:
      TranslateMouseMotion(event.motion, events);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Buttons other than left and right produce no event at all.
      int bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                          : 0;
      if (bit == 0) break;
      mouseButtons_ =
          event.type == SDL_MOUSEBUTTONDOWN ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
      KeyEvent buttons;
      buttons.kind = KeyEvent::Kind::kMouseButton;
      buttons.shift = shift_;
      buttons.code = mouseButtons_;
      events.push_back(buttons);
      break;
    }
    default:
      break;
  }
  return Outcome::kNone;
}

void SdlInput::TranslateKey(const SDL_KeyboardEvent& key, std::vector<KeyEvent>& events) {
  bool down = key.type == SDL_KEYDOWN;
  SDL_Keycode sym = key.keysym.sym;
  Uint16 mods = key.keysym.mod;
  if (IsModifierKey(sym)) {
    // The event's own modifier state need not count the key itself yet.
    Uint16 self = sym == SDLK_LSHIFT   ? KMOD_LSHIFT
                  : sym == SDLK_RSHIFT ? KMOD_RSHIFT
                  : sym == SDLK_LCTRL  ? KMOD_LCTRL
                                       : KMOD_RCTRL;
    // Pressing left Shift with the event's mods still 0 gives KMOD_LSHIFT and so kModShift;
    // releasing it keeps kModShift while right Shift is still held.
    mods = static_cast<Uint16>(down ? (mods | self) : (mods & ~self));
    shift_ = ShiftBits(mods);
    KeyEvent change;
    change.kind = KeyEvent::Kind::kModifiers;
    change.shift = shift_;
    events.push_back(change);
    return;
  }
  // Ordinary keys refresh shift_ from their own mod state, even keys that add no event.
  shift_ = ShiftBits(mods);
  int code = SpecialKeyCode(sym);
  if (code == 0) return;
  events.push_back(down ? KeyEvent::Press(code, shift_) : KeyEvent::Release(code, shift_));
}

// Window dots become screen dots (mickeys) at the window's scale; the rest
// is kept for the next movement, so slow movements still add up.
void SdlInput::TranslateMouseMotion(const SDL_MouseMotionEvent& motion,
                                    std::vector<KeyEvent>& events) {
  mouseRestX_ += motion.xrel;
  mouseRestY_ += motion.yrel;
  // Division truncates toward zero, so a leftward rest keeps its sign: at scale 2, xrel -3 gives
  // dx -1 and a rest of -1, and a further -1 gives another -1 and a rest of 0.
  int dx = mouseRestX_ / scale_;
  int dy = mouseRestY_ / scale_;
  mouseRestX_ -= dx * scale_;
  mouseRestY_ -= dy * scale_;
  // Movement below one screen dot only adds to the rest.
  if (dx == 0 && dy == 0) return;
  KeyEvent move;
  move.kind = KeyEvent::Kind::kMouseMove;
  move.shift = shift_;
  move.dx = dx;
  move.dy = dy;
  events.push_back(move);
}

}  // namespace tonark
