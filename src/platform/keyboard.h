// The keyboard and the optional mouse: keys read one at a time, the keys
// held now, the type-ahead.
#pragma once

#include <stdexcept>

namespace tonark {

// Special key codes: 256 x the key's scan code.
enum KeyCode : int {
  kKeyEsc = 0x1b00,
  kKeyRet = 0x1c00,
  kKeyBs = 0x0e00,
  kKeyTab = 0x0f00,
  kKeyRollUp = 0x3600,
  kKeyRollDown = 0x3700,
  kKeyIns = 0x3800,
  kKeyDel = 0x3900,
  kKeyUp = 0x3a00,
  kKeyLeft = 0x3b00,
  kKeyRight = 0x3c00,
  kKeyDown = 0x3d00,
  kKeyClr = 0x3e00,
  kKeyHelp = 0x3f00,
  kKeyStop = 0x6000,
  kKeyCopy = 0x6100,
};

// Arrow bits of PollKeys.
inline constexpr int kPollUp = 4;
inline constexpr int kPollLeft = 8;
inline constexpr int kPollRight = 16;
inline constexpr int kPollDown = 32;

enum KeyKind : int {
  kKindSpecial = 0,  // code from KeyCode
  kKindChar = 1,     // code = the byte
  kKindLead = 2,     // code = a Shift-JIS lead byte; the trail byte follows
  kKindTrail = 3,    // code = the trail byte
};

struct KeyRead {
  int kind = kKindSpecial;
  int shift = 0;  // 0 none, 1 SHIFT, 2 CTRL
  int code = 0;
};

// Waits for a key or mouse action.
KeyRead ReadKey();

struct KeyPoll {
  int shift = 0;  // 1 SHIFT alone, 2 CTRL alone, else 0
  int code = 0;   // ESC, RET, COPY, CLR, HELP, or the sum of arrow bits
};
// Does not wait: what is held down at this moment.
KeyPoll PollKeys();

// 1 when a key is waiting to be read.
int KeyWaiting();
void FlushKeys();

// Thrown by ReadKey and PollKeys when no input will ever come again: the key
// script is used up or the window was closed (KeyWaiting too, when the window
// is closed or a program polls it for ever after the script is used up). It is the one exception of the
// program: code between a key-reading call and the program's entry point
// must let it pass (no catch (...)), and only the runner that started the
// program (RunHeadless, RunWithBackend) catches it and ends the program
// cleanly.
class InputEnded : public std::runtime_error {
 public:
  InputEnded() : std::runtime_error("no more input") {}
};

}  // namespace tonark
