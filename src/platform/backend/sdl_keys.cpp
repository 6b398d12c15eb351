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
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 1;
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

}  // namespace tonark
