/*
 * Drives a program without a display: input comes from the key script, and the virtual clock moves
 * only through Sleep, including the waits the script asks for.
 */
#include "platform/backend/headless.h"

namespace tonark {

void HeadlessBackend::Present(const MachineState&) { ++presents_; }

InputStatus HeadlessBackend::CollectInput(InputNeed need, std::vector<KeyEvent>& events) {
  KeyScriptPlayer::Poll poll = player_.Next(need, events);
  Sleep(poll.wait_ms);
  return poll.ended ? InputStatus::kEnded : InputStatus::kOk;
}

void HeadlessBackend::Sound(bool on) { soundOn_ = on; }

void HeadlessBackend::Sleep(int ms) {
  if (ms <= 0) return;
  now_ms_ += ms;
  if (soundOn_) soundOn_ms_ += ms;
}

int HeadlessBackend::TimeOfDaySeconds() {
  // Wraps at midnight, e.g. after 90,000,000 ms: 36000 + 90000 = 126000, which gives 39600, i.e.
  // 11:00:00.
  return static_cast<int>((kStartTimeOfDaySeconds + now_ms_ / 1000) % 86400);
}

}  // namespace tonark
