// ReadKey, PollKeys and the type-ahead over the keyboard state that the back
// end fills through machine::Pump.
#include "platform/keyboard.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "format/text.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"

namespace tonark {
namespace {

// A key counts as released after this many samples in a row without it.
constexpr int kReleaseSamples = 250;
// Keys with a scan code above this (function keys and the like) are not
// typed; STOP and COPY are seen only while held.
constexpr int kHighestTypedScan = 0x50;
constexpr int kMouseStep_dots = 12;
constexpr int kMouseCentreX = 320;
constexpr int kMouseCentreY = 200;
constexpr int kMouseRatioReading = 12;
constexpr int kMouseRatioOther = 8;

KeyboardState& Keys() { return Machine().keyboard; }

bool ActsOncePerPress(int code) {
  return code == kKeyEsc || code == kKeyRet || code == kKeyDel || code == kKeyCopy ||
         code == kKeyHelp;
}

// ESC, RET, DEL, COPY and HELP act once per press: before the next key is
// read, the last of them must have been seen released in 250 samples in a
// row, and whatever was typed meanwhile (the key's repeats) is dropped.
void ReleaseWait() {
  KeyboardState& keys = Keys();
  if (!ActsOncePerPress(keys.lastCode)) return;
  int released = 0;
  while (released < kReleaseSamples) {
    machine::Pump(InputNeed::kSample);
    keys.typeAhead.clear();
    released = keys.HeldOrPressedKey(keys.lastCode) ? 0 : released + 1;
    keys.pressedSincePoll.reset();
  }
  keys.typeAhead.clear();
  keys.pressedSincePoll.reset();
}

void WaitMouseRelease(bool MouseState::*button) {
  while (Machine().mouse.*button) machine::Pump(InputNeed::kSample);
}

// The trail byte of the character whose lead byte was returned last. Both
// bytes arrive together; if the type-ahead was flushed in between, the
// character is completed with a blank instead of waiting for the next key.
KeyRead TakeTrail() {
  KeyboardState& keys = Keys();
  keys.trailPending = false;
  KeyRead result{kKindTrail, 0, ' '};
  if (!keys.typeAhead.empty() && keys.typeAhead.front().code < 0x100) {
    result.code = keys.typeAhead.front().code;
    keys.typeAhead.pop_front();
  }
  return result;
}

void SetMouseForReading(bool reading) {
  MouseState& mouse = Machine().mouse;
  if (!mouse.present) return;
  mouse.ratio = reading ? kMouseRatioReading : kMouseRatioOther;
  if (reading) {
    mouse.x = kMouseCentreX;
    mouse.y = kMouseCentreY;
    mouse.restX = 0;
    mouse.restY = 0;
  }
}

// One pass of ReadKey's loop over what has arrived; false when nothing
// applies yet.
bool TakeKey(int shift, KeyRead& result) {
  KeyboardState& keys = Keys();
  while (!keys.typeAhead.empty()) {
    QueuedKey key = keys.typeAhead.front();
    keys.typeAhead.pop_front();
    if (key.code >= 0x100) {
      keys.typeAhead.clear();
      if ((key.code >> 8) > kHighestTypedScan) continue;
      result = {kKindSpecial, shift, key.code};
      return true;
    }
    // Typed bytes below 0x20 come with no key behind them: ignored.
    if (key.code < 0x20) continue;
    if (IsLeadByte(static_cast<unsigned char>(key.code))) {
      keys.trailPending = true;
      result = {kKindLead, 0, key.code};
    } else {
      result = {kKindChar, shift, key.code};
    }
    return true;
  }
  for (int code : {kKeyStop, kKeyCopy}) {
    if (keys.HeldOrPressedKey(code)) {
      keys.typeAhead.clear();
      result = {kKindSpecial, shift, code};
      return true;
    }
  }
  MouseState& mouse = Machine().mouse;
  if (!mouse.present) return false;
  if (mouse.left) {
    WaitMouseRelease(&MouseState::left);
    result = {kKindSpecial, shift, kKeyRet};
    return true;
  }
  if (mouse.right) {
    WaitMouseRelease(&MouseState::right);
    result = {kKindSpecial, shift, kKeyEsc};
    return true;
  }
  if (mouse.y >= kMouseCentreY + kMouseStep_dots) {
    result = {kKindSpecial, shift, kKeyDown};
    return true;
  }
  if (mouse.y <= kMouseCentreY - kMouseStep_dots) {
    result = {kKindSpecial, shift, kKeyUp};
    return true;
  }
  return false;
}

// A press of the window's close button, handled where the program waits
// for the user: the program's hook decides, and ends the program by
// throwing InputEnded; without a hook the program ends at once.
void HandleCloseRequest() {
  KeyboardState& keys = Keys();
  if (keys.closeRequests == 0) return;
  keys.closeRequests = 0;
  if (!Machine().hooks.closeRequest) throw InputEnded();
  Machine().hooks.closeRequest();
}

}  // namespace

KeyRead ReadKey() {
  KeyboardState& keys = Keys();
  if (keys.trailPending) return TakeTrail();
  ReleaseWait();
  MachineState& m = Machine();
  if (!m.mouse.present && m.backend != nullptr && m.backend->HasMouse()) m.mouse.present = true;
  SetMouseForReading(true);
  KeyRead result;
  for (;;) {
    machine::Pump(keys.typeAhead.empty() ? InputNeed::kIdle : InputNeed::kSample);
    if (keys.closeRequests > 0) {
      SetMouseForReading(false);
      HandleCloseRequest();
      SetMouseForReading(true);
    }
    // SHIFT wins over CTRL here.
    int shift = (keys.modifiers & kModShift) ? 1 : (keys.modifiers & kModCtrl) ? 2 : 0;
    if (TakeKey(shift, result)) break;
  }
  keys.lastCode = result.code;
  // The key read came through the type-ahead; a later poll must not see
  // its press again.
  keys.pressedSincePoll.reset();
  SetMouseForReading(false);
  return result;
}

KeyPoll PollKeys() {
  ReleaseWait();
  machine::Pump(InputNeed::kIdle);
  HandleCloseRequest();
  KeyboardState& keys = Keys();
  KeyPoll result;
  // Both modifiers held count as none here.
  result.shift = keys.modifiers == kModShift ? 1 : keys.modifiers == kModCtrl ? 2 : 0;
  MouseState& mouse = Machine().mouse;
  if (mouse.present && mouse.left) {
    WaitMouseRelease(&MouseState::left);
    result.code = kKeyRet;
  } else if (mouse.present && mouse.right) {
    WaitMouseRelease(&MouseState::right);
    result.code = kKeyEsc;
  } else {
    // A key tapped between two polls counts as held at this one.
    for (int code : {kKeyEsc, kKeyRet, kKeyCopy, kKeyClr, kKeyHelp}) {
      if (keys.HeldOrPressedKey(code)) {
        result.code = code;
        break;
      }
    }
    if (result.code == 0) {
      result.code = (keys.HeldOrPressedKey(kKeyUp) ? kPollUp : 0) |
                    (keys.HeldOrPressedKey(kKeyLeft) ? kPollLeft : 0) |
                    (keys.HeldOrPressedKey(kKeyRight) ? kPollRight : 0) |
                    (keys.HeldOrPressedKey(kKeyDown) ? kPollDown : 0);
    }
  }
  keys.lastCode = result.code;
  keys.pressedSincePoll.reset();
  return result;
}

int KeyWaiting() {
  machine::Pump(InputNeed::kSample);
  return Keys().typeAhead.empty() ? 0 : 1;
}

void FlushKeys() {
  Keys().typeAhead.clear();
  Keys().pressedSincePoll.reset();
}

namespace machine {

namespace {
// While the program only glances at the keyboard, the picture is shown at
// most this often.
constexpr std::int64_t kSamplePresent_ms = 40;
}  // namespace

// Input is pumped here, beside the keyboard state it fills; the machine
// only shows the picture (PresentIfChanged).
void Pump(InputNeed need) {
  MachineState& m = Machine();
  if (m.backend == nullptr) {
    if (need == InputNeed::kIdle) throw InputEnded();
    return;
  }
  // While the program works and only glances at the keyboard (a progress
  // count during a fit), the picture is refreshed now and then; when it
  // waits for the user, always.
  if (need == InputNeed::kIdle || m.backend->Now_ms() - m.presentedAt_ms >= kSamplePresent_ms) {
    PresentIfChanged();
  }
  std::vector<KeyEvent> events;
  InputStatus status = m.backend->CollectInput(need, events);
  for (const KeyEvent& event : events) ApplyEvent(event);
  if (status == InputStatus::kEnded) throw InputEnded();
}

void ApplyEvent(const KeyEvent& event) {
  MachineState& m = Machine();
  KeyboardState& keys = m.keyboard;
  auto push = [&keys](int code, int modifiers) {
    if (keys.typeAhead.size() < kTypeAheadLimit) keys.typeAhead.push_back({code, modifiers});
  };
  switch (event.kind) {
    case KeyEvent::Kind::kPress: {
      keys.modifiers = event.shift;
      int scan = (event.code >> 8) & 0x7F;
      keys.held.set(static_cast<std::size_t>(scan));
      keys.pressedSincePoll.set(static_cast<std::size_t>(scan));
      if (scan != 0 && scan <= kHighestTypedScan) push(event.code, event.shift);
      break;
    }
    case KeyEvent::Kind::kRelease:
      keys.modifiers = event.shift;
      keys.held.reset(static_cast<std::size_t>((event.code >> 8) & 0x7F));
      break;
    case KeyEvent::Kind::kText: {
      keys.modifiers = event.shift;
      const std::string& bytes = event.bytes;
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        if (IsLeadByte(byte)) {
          // A double-byte character goes in whole or not at all; a lead
          // byte without its trail byte is dropped.
          if (i + 1 >= bytes.size()) break;
          if (keys.typeAhead.size() + 2 > kTypeAheadLimit) break;
          push(byte, event.shift);
          push(static_cast<unsigned char>(bytes[++i]), event.shift);
        } else {
          push(byte, event.shift);
        }
      }
      break;
    }
    case KeyEvent::Kind::kModifiers:
      keys.modifiers = event.shift;
      break;
    case KeyEvent::Kind::kClose:
      ++keys.closeRequests;
      break;
    case KeyEvent::Kind::kMouseMove: {
      MouseState& mouse = m.mouse;
      int ratio = std::max(1, mouse.ratio);
      mouse.restX += event.dx * 8;
      mouse.restY += event.dy * 8;
      const int dx = mouse.restX / ratio;
      const int dy = mouse.restY / ratio;
      mouse.restX -= dx * ratio;
      mouse.restY -= dy * ratio;
      mouse.x = std::clamp(mouse.x + dx, 0, kScreenWidthDots - 1);
      mouse.y = std::clamp(mouse.y + dy, 0, kScreenHeightDots - 1);
      break;
    }
    case KeyEvent::Kind::kMouseButton:
      m.mouse.left = (event.code & 1) != 0;
      m.mouse.right = (event.code & 2) != 0;
      break;
  }
}

}  // namespace machine
}  // namespace tonark
