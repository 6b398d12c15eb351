// The interface between the virtual machine (platform/machine.h) and the ways
// it is shown: the window, the headless runner, later a terminal. The machine
// calls the back end; the back end never calls the machine's operations.
//
// Contract, for every back end:
// - The machine is single-threaded and calls a back end only from the
//   program's thread. A back end is attached with SetBackend and must outlive
//   its attachment; the machine does not own it.
// - The MachineState passed to Present is the one machine of the program. It
//   stays valid for the whole run, so a back end may keep a const reference
//   to it and read it again during any later call of this interface (to
//   redraw for blinking, say); it never changes the state itself and never
//   reads it from another thread.
// - Input reaches the machine only through CollectInput, in the order it
//   happened. Present, Sound and Sleep never deliver input: keys that come
//   while the machine sleeps are kept for the next CollectInput.
// - CollectInput(kSample) must return without blocking. CollectInput(kIdle)
//   means the program waits for the user: it may block for a short while
//   (about 10 ms at most) when nothing is there.
// - Returning kEnded from CollectInput says that no input will ever come
//   again (key script used up). The machine then ends the program through
//   InputEnded (keyboard.h); it does not call CollectInput again. The
//   window's close button is not an end of input but a kClose event: the
//   program asks what to do with unsaved work (keyboard.h, closeRequest).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tonark {

struct MachineState;

// One input event as both back ends deliver it.
struct KeyEvent {
  enum class Kind : std::uint8_t {
    kPress,      // special key `code` pressed (again, when it repeats)
    kRelease,    // special key `code` released
    kText,       // `bytes` typed: Shift-JIS, a double-byte character whole
    kModifiers,  // only the modifier state changed
    kMouseMove,  // mouse moved by (dx, dy) mickeys, dy counted downwards
    kMouseButton,  // mouse buttons now: code bit 1 left, bit 2 right
    kClose,        // the window's close button (the program decides what it means)
  };
  Kind kind = Kind::kPress;
  int shift = 0;  // modifiers held with this event: kModShift | kModCtrl
  int code = 0;   // special key code (0x1c00 RET ...) or button bits
  std::string bytes;
  int dx = 0;
  int dy = 0;

  static KeyEvent Press(int code, int shift = 0) { return {Kind::kPress, shift, code, {}, 0, 0}; }
  static KeyEvent Release(int code, int shift = 0) {
    return {Kind::kRelease, shift, code, {}, 0, 0};
  }
  static KeyEvent Text(std::string bytes, int shift = 0) {
    return {Kind::kText, shift, 0, std::move(bytes), 0, 0};
  }
  static KeyEvent Close() { return {Kind::kClose, 0, 0, {}, 0, 0}; }
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

enum class InputNeed : std::uint8_t {
  kSample,  // the machine looks at the keys held now; no new action expected
  kIdle,    // the machine waits for the user's next action
};

enum class InputStatus : std::uint8_t { kOk, kEnded };

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the state as it stands. Called only when the picture changed since
  // the last call (MachineState::frameGeneration): always before the machine
  // waits for the user (CollectInput(kIdle)), a Wait or a Beep, and at most
  // every 40 ms of the back end's clock while the program only samples the
  // keyboard (KeyWaiting during a long computation).
  virtual void Present(const MachineState& state) = 0;

  // Appends the input that has arrived since the last call to `events`.
  // See the contract above for `need` and kEnded.
  virtual InputStatus CollectInput(InputNeed need, std::vector<KeyEvent>& events) = 0;

  // Turns the buzzer on or off. A Beep is Sound(true), Sleep, Sound(false).
  virtual void Sound(bool on) = 0;

  // Lets ms milliseconds of the clock pass (a virtual clock simply advances).
  virtual void Sleep(int ms) = 0;

  // Milliseconds on a monotonic clock (virtual in the headless back end).
  virtual std::int64_t Now_ms() = 0;

  // Seconds since local midnight, 0..86399.
  virtual int TimeOfDaySeconds() = 0;

  // True when a pointing device stands in for the bus mouse.
  virtual bool HasMouse() { return false; }
};

// Attaches a back end to the machine (nullptr detaches). Without one the
// screen operations work on the state alone, time does not pass, and waiting
// for a key ends the program as a used-up key script does.
void SetBackend(Backend* backend);

}  // namespace tonark
