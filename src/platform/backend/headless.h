// The back end without a display: keys from a key script, a virtual clock,
// a buzzer that only counts. Every screen test runs on it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/key_script.h"

namespace tonark {

class HeadlessBackend : public Backend {
 public:
  // The clock starts at 10:00:00 so that screens showing the time are the
  // same on every run.
  static constexpr int kStartTimeOfDaySeconds = 10 * 3600;

  explicit HeadlessBackend(std::vector<KeyScriptStep> steps = {}) : player_(std::move(steps)) {}

  void Present(const MachineState& state) override;
  InputStatus CollectInput(InputNeed need, std::vector<KeyEvent>& events) override;
  void Sound(bool on) override;
  void Sleep(int ms) override;
  std::int64_t Now_ms() override { return now_ms_; }
  int TimeOfDaySeconds() override;

  int presents() const { return presents_; }
  std::int64_t soundOn_ms() const { return soundOn_ms_; }

 private:
  KeyScriptPlayer player_;
  std::int64_t now_ms_ = 0;
  bool soundOn_ = false;
  std::int64_t soundOn_ms_ = 0;  // total buzzer time
  int presents_ = 0;
  // Sample polls in a row once the script is used up; a program that polls
  // for ever without waiting for a key is stopped as if the script ended.
};

}  // namespace tonark
