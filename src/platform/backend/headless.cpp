#include "platform/backend/headless.h"

namespace tonark {
namespace {

// After this many samples of the keyboard in a row without the program ever
// waiting for a key, the next sample takes the next script step as if the
// program waited: a program that polls for a key without ever blocking
// still gets its keys, and still ends when the script is used up.
constexpr std::int64_t kSamplesBeforeStep = 1000000;

}  // namespace

void HeadlessBackend::Present(const MachineState&) { ++presents_; }

InputStatus HeadlessBackend::CollectInput(InputNeed need, std::vector<KeyEvent>& events) {
  if (need == InputNeed::kSample && ++idleSamples_ >= kSamplesBeforeStep) need = InputNeed::kIdle;
  if (need == InputNeed::kIdle) idleSamples_ = 0;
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
  return static_cast<int>((kStartTimeOfDaySeconds + now_ms_ / 1000) % 86400);
}

}  // namespace tonark
