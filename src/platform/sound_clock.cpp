// Beep, Wait and the time of day, on the back end's clock.
#include "platform/sound_clock.h"

#include <ctime>

#include "platform/machine_internal.h"

namespace tonark {
namespace {

// Durations count in 10 ms steps; below 20 ms there is no pause at all.
int PauseFor(int ms) { return ms < 20 ? 0 : ms / 10 * 10; }

}  // namespace

void Beep(int ms) {
  MachineState& m = Machine();
  ms = machine::Low16(ms);
  int pause = PauseFor(ms);
  m.buzzer.beeps += 1;
  m.buzzer.lastBeep_ms = ms;
  m.buzzer.total_ms += pause;
  // The message that goes with a beep must be on screen while it sounds.
  machine::PresentIfChanged();
  m.buzzer.on = true;
  if (m.backend != nullptr) m.backend->Sound(true);
  if (m.backend != nullptr && pause > 0) m.backend->Sleep(pause);
  m.buzzer.on = false;
  if (m.backend != nullptr) m.backend->Sound(false);
}

void Wait(int ms) {
  MachineState& m = Machine();
  int pause = PauseFor(machine::Low16(ms));
  machine::PresentIfChanged();
  if (m.backend != nullptr && pause > 0) m.backend->Sleep(pause);
}

int GetTimeOfDaySeconds() {
  MachineState& m = Machine();
  if (m.backend != nullptr) return m.backend->TimeOfDaySeconds();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace tonark
