// The key-script reader and the player that turns its steps into key
// events, one poll of the keyboard at a time.
#include "platform/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace tonark {
namespace {

// Searched in order by KeyCodeByName. ParseBraces upper-cases brace text before the lookup, so
// {esc} matches ESC as well.
constexpr std::array<std::pair<std::string_view, int>, 16> kKeyNames = {{
    {"ESC", kKeyEsc}, {"RET", kKeyRet}, {"BS", kKeyBs}, {"TAB", kKeyTab},
    {"ROLLUP", kKeyRollUp}, {"ROLLDOWN", kKeyRollDown}, {"INS", kKeyIns}, {"DEL", kKeyDel},
    {"UP", kKeyUp}, {"LEFT", kKeyLeft}, {"RIGHT", kKeyRight}, {"DOWN", kKeyDown},
    {"CLR", kKeyClr}, {"HELP", kKeyHelp}, {"STOP", kKeyStop}, {"COPY", kKeyCopy},
}};

// Limits that keep a mistyped number from making a script of millions of
// steps or hours of waiting.
constexpr int kMaxRepeat = 10000;
constexpr int kMaxHoldPolls = 100000;
constexpr int kMaxWait_ms = 3600 * 1000;

// Accepts only a whole decimal integer in [low, high]: from_chars refuses a leading space or "+",
// and the end check refuses trailing text such as "5x". After a failure, `value` must not be
// relied on.
bool ParseCount(std::string_view text, int low, int high, int& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= low &&
         value <= high;
}

// Splits on spaces only and drops empty words: "  HOLD  UP 3 " gives HOLD, UP and 3. Tabs stay
// inside words.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// "S-C-DOWN" -> code and modifiers; false for an unknown name.
bool ParseKey(std::string_view text, int& code, int& shift) {
  // Any number of S- and C- prefixes, in any order and repeated, may come before the name, so
  // C-S-UP and S-S-UP are both accepted.
  shift = 0;
  for (;;) {
    if (text.starts_with("S-")) {
      shift |= kModShift;
    } else if (text.starts_with("C-")) {
      shift |= kModCtrl;
    } else {
      break;
    }
    text.remove_prefix(2);
  }
  code = KeyCodeByName(text);
  return code != 0;
}

// Reads the text between braces into steps; returns an error text or "".
std::string ParseBraces(std::string_view inner, std::vector<KeyScriptStep>& steps) {
  // The words are views into this local copy and must not be used after the call returns.
  std::string upper(inner);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  std::vector<std::string_view> words = SplitWords(upper);
  if (words.empty()) return "empty braces";
  KeyScriptStep step;
  if (words[0] == "WAIT") {
    if (words.size() != 2 || !ParseCount(words[1], 0, kMaxWait_ms, step.wait_ms)) {
      return "WAIT needs milliseconds, 0 to " + std::to_string(kMaxWait_ms);
    }
    step.kind = KeyScriptStep::Kind::kWait;
    steps.push_back(step);
    return "";
  }
  if (words[0] == "CLOSE" && words.size() == 1) {
    step.kind = KeyScriptStep::Kind::kClose;
    steps.push_back(step);
    return "";
  }
  step.kind = KeyScriptStep::Kind::kKey;
  if (words[0] == "TAP") {
    // Pressed and released within one poll, as a quick tap between two
    // looks at the keyboard.
    if (words.size() != 2 || !ParseKey(words[1], step.code, step.shift)) {
      return "TAP needs one key name";
    }
    step.holdPolls = 0;
    steps.push_back(step);
    return "";
  }
  if (words[0] == "HOLD") {
    if (words.size() != 3) return "HOLD needs a key and a number of polls";
    if (!ParseKey(words[1], step.code, step.shift)) {
      return "unknown key name " + std::string(words[1]);
    }
    if (!ParseCount(words[2], 1, kMaxHoldPolls, step.holdPolls)) {
      return "HOLD needs 1 to " + std::to_string(kMaxHoldPolls) + " polls";
    }
    steps.push_back(step);
    return "";
  }
  // Anything else must be a single word; the message then quotes the whole upper-cased brace text,
  // for example "unknown key name RET RET".
  if (words.size() != 1) return "unknown key name " + std::string(upper);
  std::string_view name = words[0];
  int repeat = 1;
  // A star splits the word into a name and a repeat count: DOWN*5 gives DOWN five times, while
  // DOWN* and DOWN*0 fail the count check before the name is looked up.
  if (std::size_t star = name.find('*'); star != std::string_view::npos) {
    if (!ParseCount(name.substr(star + 1), 1, kMaxRepeat, repeat)) {
      return "a repeat count must be 1 to " + std::to_string(kMaxRepeat);
    }
    name = name.substr(0, star);
  }
  if (!ParseKey(name, step.code, step.shift)) return "unknown key name " + std::string(name);
  // The repeats become separate identical steps, each with the default holdPolls of 1, so each one
  // is pressed and released in turn.
  steps.insert(steps.end(), static_cast<std::size_t>(repeat), step);
  return "";
}

// Bytes of the UTF-8 character starting with `lead`, 0 if it cannot start one.
std::size_t Utf8Length(unsigned char lead) {
  // Continuation bytes 0x80 to 0xBF and the leads 0xC0, 0xC1 and 0xF5 upward give 0.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

int KeyCodeByName(std::string_view name) {
  for (const auto& [keyName, code] : kKeyNames) {
    if (keyName == name) return code;
  }
  return 0;
}

// Walks the text byte by byte and tracks a line and a column for messages. The column advances by
// one for each literal character, however many bytes it has, but by the full byte length of a
// brace group. Any error discards every step read so far.
KeyScriptParse ParseKeyScript(std::string_view utf8) {
  KeyScriptParse result;
  int line = 1;
  int column = 1;
  auto fail = [&](const std::string& message) {
    result.ok = false;
    result.steps.clear();
    result.error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                   message;
    return result;
  };
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte == '\n') {
      ++line;
      column = 1;
      ++i;
      continue;
    }
    // A carriage return is skipped without moving the column, so CRLF files count lines the same
    // way as LF files.
    if (byte == '\r') {
      ++i;
      continue;
    }
    // This is checked before the general brace case, which would take "{{}" as a group holding "{"
    // and fail with an unknown key name.
    if (utf8.substr(i).starts_with("{{}")) {
      result.steps.push_back({KeyScriptStep::Kind::kText, "{", 0, 0, 1, 0});
      i += 3;
      column += 3;
      continue;
    }
    if (byte == '{') {
      std::size_t close = utf8.find('}', i);
      std::size_t newline = utf8.find('\n', i);
      // A group must close on its own line: for "{RET" followed by a line break, the first } lies
      // past the newline, so this fails.
      if (close == std::string_view::npos || newline < close) return fail("missing }");
      std::string error = ParseBraces(utf8.substr(i + 1, close - i - 1), result.steps);
      if (!error.empty()) return fail(error);
      column += static_cast<int>(close - i + 1);
      i = close + 1;
      continue;
    }
    if (byte == '\t') {
      // A literal tab is typed as the TAB key, held for the default one poll.
      result.steps.push_back({KeyScriptStep::Kind::kKey, {}, kKeyTab, 0, 1, 0});
      ++i;
      ++column;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) return fail("control character; write keys in braces");
    std::size_t length = Utf8Length(byte);
    if (length == 0 || i + length > utf8.size()) return fail("not UTF-8");
    std::string_view character = utf8.substr(i, length);
    std::string sjis = ToSjis(character);
    // An empty result, or a "?" that did not come from a "?" in the text, is taken to mean the
    // character has no Shift-JIS code.
    if (sjis.empty() || (sjis == "?" && character != "?")) {
      return fail("character " + std::string(character) + " has no Shift-JIS code");
    }
    result.steps.push_back({KeyScriptStep::Kind::kText, sjis, 0, 0, 1, 0});
    i += length;
    ++column;
  }
  return result;
}

// With need kSample, samples_ counts up, and the call that reaches kSamplesBeforeStep is treated
// as kIdle. Every kIdle call, real or promoted, resets the count, so the millionth sample in a row
// without a wait takes a step.
KeyScriptPlayer::Poll KeyScriptPlayer::Next(InputNeed need, std::vector<KeyEvent>& events) {
  if (need == InputNeed::kSample && ++samples_ >= kSamplesBeforeStep) need = InputNeed::kIdle;
  if (need == InputNeed::kIdle) samples_ = 0;
  Poll poll;
  // A held key is served first, whatever the need: while polls remain, it is pressed again. Once
  // they run out, it is released without modifiers, and an idle call then goes on to the next step
  // in the same poll.
  if (heldCode_ != 0) {
    if (held_ > 0) {
      // Still held: a held key repeats.
      events.push_back(KeyEvent::Press(heldCode_, heldShift_));
      --held_;
      return poll;
    }
    events.push_back(KeyEvent::Release(heldCode_, 0));
    heldCode_ = 0;
    heldShift_ = 0;
  }
  // Steps are taken only on idle calls; any other need gets just the held-key events above.
  if (need != InputNeed::kIdle) return poll;
  if (next_ >= steps_.size()) {
    poll.ended = true;
    return poll;
  }
  const KeyScriptStep& step = steps_[next_++];
  switch (step.kind) {
    case KeyScriptStep::Kind::kText:
      events.push_back(KeyEvent::Text(step.bytes));
      break;
    case KeyScriptStep::Kind::kKey:
      events.push_back(KeyEvent::Press(step.code, step.shift));
      if (step.holdPolls == 0) {
        events.push_back(KeyEvent::Release(step.code, step.shift));
        break;
      }
      heldCode_ = step.code;
      heldShift_ = step.shift;
      // holdPolls counts the poll of the press itself, so held_ is one less. HOLD RIGHT 20 presses
      // now, presses again on the next 19 polls, and releases on the poll after that.
      held_ = std::max(step.holdPolls, 1) - 1;
      break;
    case KeyScriptStep::Kind::kWait:
      // The caller lets this time pass; nothing is delivered, and the next step needs another idle
      // poll.
      poll.wait_ms = step.wait_ms;
      break;
    case KeyScriptStep::Kind::kClose:
      events.push_back(KeyEvent::Close());
      break;
  }
  return poll;
}

bool LoadKeyScriptFile(const std::string& path, std::vector<KeyScriptStep>& steps) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tonark: cannot read the key script %s\n", path.c_str());
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  KeyScriptParse parse = ParseKeyScript(text);
  if (!parse.ok) {
    std::fprintf(stderr, "tonark: key script %s, %s\n", path.c_str(), parse.error.c_str());
    return false;
  }
  // `steps` is replaced only on success; after a failure, the caller's vector is left as it was.
  steps = std::move(parse.steps);
  return true;
}

}  // namespace tonark
