// The buzzer and the clock.
#pragma once

namespace tonark {

// Sounds the buzzer for ms milliseconds, counted in 10 ms steps; below 20 ms
// it only clicks. No key is taken while it sounds.
void Beep(int ms);
// Pauses for ms milliseconds, counted as Beep counts them.
void Wait(int ms);
// Hours x 3600 + minutes x 60 + seconds of the time of day.
int GetTimeOfDaySeconds();

}  // namespace tonark
