// Key scripts: keys for the program written as plain UTF-8 text. Literal
// characters are typed as they stand (a kanji as its two Shift-JIS bytes);
// line breaks are ignored; names in braces are keys:
//   {ESC} {RET} {BS} {TAB} {ROLLUP} {ROLLDOWN} {INS} {DEL} {UP} {LEFT}
//   {RIGHT} {DOWN} {CLR} {HELP} {STOP} {COPY}
//   {S-HELP} {C-DOWN}   SHIFT or CTRL held with the key
//   {DOWN*5}            the key five times
//   {HOLD RIGHT 20}     the key held for the next 20 polls of the keyboard
//   {TAP ESC}           the key pressed and released within one poll
//   {WAIT 200}          200 ms of the clock pass
//   {CLOSE}             the window's close button
//   {{}                 a literal "{"
// Both back ends play scripts through KeyScriptPlayer, so a script drives
// the window exactly as it drives the headless runner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace tonark {

struct KeyScriptStep {
  enum class Kind : std::uint8_t { kText, kKey, kWait, kClose };
  Kind kind = Kind::kText;
  std::string bytes;  // kText: one character in Shift-JIS
  int code = 0;       // kKey: special key code
  int shift = 0;      // kKey: kModShift | kModCtrl
  int holdPolls = 1;  // kKey: polls the key stays held; 0 released in the same poll
  int wait_ms = 0;    // kWait

  friend bool operator==(const KeyScriptStep&, const KeyScriptStep&) = default;
};

struct KeyScriptParse {
  std::vector<KeyScriptStep> steps;
  bool ok = true;
  std::string error;  // "line 3, column 7: unknown key name FOO"
};

KeyScriptParse ParseKeyScript(std::string_view utf8);

// Reads and parses the key script in the host file `path`. On failure says
// why on stderr ("tonark: key script FILE, line 2, ...") and returns false.
bool LoadKeyScriptFile(const std::string& path, std::vector<KeyScriptStep>& steps);

// The special key code of a script key name ("RET", "ROLLUP"...), 0 if none.
int KeyCodeByName(std::string_view name);

// Plays steps as keyboard events. A key is pressed when the machine waits
// for the user and is seen held for its holdPolls polls (pressed again at
// each later poll, as a held key repeats); it is released at the next poll,
// and only then does the next step come. A wait step lets its time pass and
// delivers nothing.
class KeyScriptPlayer {
 public:
  explicit KeyScriptPlayer(std::vector<KeyScriptStep> steps) : steps_(std::move(steps)) {}

  struct Poll {
    int wait_ms = 0;     // clock time the caller must let pass
    bool ended = false;  // nothing held and no step left
  };
  // One poll of the keyboard (see InputNeed): appends the events to `events`.
  // After kSamplesBeforeStep samples in a row without the program ever
  // waiting for a key, a sample takes the next step as if the program
  // waited: a program that polls for a key without ever blocking still gets
  // its keys, and still ends when the script is used up.
  Poll Next(InputNeed need, std::vector<KeyEvent>& events);
  static constexpr std::int64_t kSamplesBeforeStep = 1000000;

  bool UsedUp() const { return next_ >= steps_.size() && heldCode_ == 0; }

 private:
  std::vector<KeyScriptStep> steps_;
  std::size_t next_ = 0;
  int heldCode_ = 0;
  int heldShift_ = 0;
  int held_ = 0;  // polls the held key has left
  std::int64_t samples_ = 0;  // samples since the program last waited
};

}  // namespace tonark
