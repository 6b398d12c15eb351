/*
 * Tests that key scripts parse into steps, that bad scripts fail with a located message, and that
 * KeyScriptPlayer turns steps into key events poll by poll. Text in a script becomes Shift-JIS
 * bytes, and brace groups become keys with modifiers, repeat counts, hold lengths, taps, waits or
 * a close. Steps parses a script and fails the test on a parse error. Poll renders one poll's
 * events as a short string so whole sequences can be compared.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace tonark {
namespace {

using Kind = KeyScriptStep::Kind;

// Text and wait steps carry a hold of 1, the same as a plain key. Only key steps vary that field:
// a number of polls under HOLD, and 0 under TAP.
KeyScriptStep Text(std::string bytes) { return {Kind::kText, std::move(bytes), 0, 0, 1, 0}; }
KeyScriptStep Key(int code, int shift = 0, int hold = 1) {
  return {Kind::kKey, {}, code, shift, hold, 0};
}
KeyScriptStep WaitFor(int ms) { return {Kind::kWait, {}, 0, 0, 1, ms}; }

// EXPECT_TRUE rather than ASSERT lets the case go on, so a failed parse still shows its message
// and the empty steps it returned.
std::vector<KeyScriptStep> Steps(std::string_view script) {
  KeyScriptParse parse = ParseKeyScript(script);
  EXPECT_TRUE(parse.ok) << parse.error;
  return parse.steps;
}

TEST(KeyScriptTest, EveryConstruct) {
  struct Case {
    const char* script;
    std::vector<KeyScriptStep> steps;
  };
  // Expected text steps hold Shift-JIS bytes, not UTF-8: the kanji is two bytes here, while
  // half-width ｱ is the single byte 0xB1.
  const std::string kan = ToSjis("漢");
  const Case cases[] = {
      {"A1", {Text("A"), Text("1")}},
      {"漢ｱ", {Text(kan), Text("\xB1")}},
      {"a\nb\r\n", {Text("a"), Text("b")}},  // line breaks are ignored
      {"{ESC}{RET}{BS}{TAB}", {Key(kKeyEsc), Key(kKeyRet), Key(kKeyBs), Key(kKeyTab)}},
      {"{ROLLUP}{ROLLDOWN}{INS}{DEL}",
       {Key(kKeyRollUp), Key(kKeyRollDown), Key(kKeyIns), Key(kKeyDel)}},
      {"{UP}{LEFT}{RIGHT}{DOWN}", {Key(kKeyUp), Key(kKeyLeft), Key(kKeyRight), Key(kKeyDown)}},
      {"{CLR}{HELP}{STOP}{COPY}", {Key(kKeyClr), Key(kKeyHelp), Key(kKeyStop), Key(kKeyCopy)}},
      {"{S-HELP}{C-DOWN}{S-C-UP}",
       {Key(kKeyHelp, kModShift), Key(kKeyDown, kModCtrl), Key(kKeyUp, kModShift | kModCtrl)}},
      {"{DOWN*3}", {Key(kKeyDown), Key(kKeyDown), Key(kKeyDown)}},
      {"{S-RIGHT*2}", {Key(kKeyRight, kModShift), Key(kKeyRight, kModShift)}},
      {"{HOLD RIGHT 20}{HOLD S-LEFT 3}", {Key(kKeyRight, 0, 20), Key(kKeyLeft, kModShift, 3)}},
      {"{TAP ESC}{tap C-DOWN}", {Key(kKeyEsc, 0, 0), Key(kKeyDown, kModCtrl, 0)}},
      {"{WAIT 200}{wait 0}", {WaitFor(200), WaitFor(0)}},
      {"{{}x}", {Text("{"), Text("x"), Text("}")}},
      {"{CLOSE}{close}", {KeyScriptStep{KeyScriptStep::Kind::kClose, {}, 0, 0, 1, 0},
                          KeyScriptStep{KeyScriptStep::Kind::kClose, {}, 0, 0, 1, 0}}},
      {"\t", {Key(kKeyTab)}},
      {"", {}},
  };
  // SCOPED_TRACE puts the script into any failure message, so a failing case can be told apart in
  // the table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Steps(c.script), c.steps);
  }
}

// The column is that of the opening brace, even when the fault lies further in. "{RET\n}" also
// shows that a closing brace on a later line does not close the group. Every failed parse leaves
// no steps.
TEST(KeyScriptTest, ErrorsNameTheirPlace) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"ab\n{FOO}", "line 2, column 1: unknown key name FOO"},
      {"{RET", "line 1, column 1: missing }"},
      {"{RET\n}", "line 1, column 1: missing }"},
      {"{}", "line 1, column 1: empty braces"},
      {"{DOWN*0}", "line 1, column 1: a repeat count must be 1 to 10000"},
      {"{DOWN*x}", "line 1, column 1: a repeat count must be 1 to 10000"},
      {"{HOLD RIGHT}", "line 1, column 1: HOLD needs a key and a number of polls"},
      {"{HOLD RIGHT 0}", "line 1, column 1: HOLD needs 1 to 100000 polls"},
      {"{HOLD XX 3}", "line 1, column 1: unknown key name XX"},
      {"{TAP}", "line 1, column 1: TAP needs one key name"},
      {"{TAP XX}", "line 1, column 1: TAP needs one key name"},
      {"{WAIT -5}", "line 1, column 1: WAIT needs milliseconds, 0 to 3600000"},
      {"{WAIT}", "line 1, column 1: WAIT needs milliseconds, 0 to 3600000"},
      {"x\x01", "line 1, column 2: control character; write keys in braces"},
      {"\xFF", "line 1, column 1: not UTF-8"},
      {"a€", "line 1, column 2: character € has no Shift-JIS code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    KeyScriptParse parse = ParseKeyScript(c.script);
    EXPECT_FALSE(parse.ok);
    EXPECT_EQ(parse.error, c.error);
    EXPECT_TRUE(parse.steps.empty());
  }
}

// What one poll of the player delivers, written compactly.
std::string Poll(KeyScriptPlayer& player, InputNeed need) {
  std::vector<KeyEvent> events;
  KeyScriptPlayer::Poll poll = player.Next(need, events);
  std::string out;
  for (const KeyEvent& e : events) {
    switch (e.kind) {
      // The event code is shifted right by 8 so that the printed number is its high byte: 60
      // (0x3c) for RIGHT, 28 for RET, 27 for ESC.
      case KeyEvent::Kind::kPress: out += "+" + std::to_string(e.code >> 8); break;
      case KeyEvent::Kind::kRelease: out += "-" + std::to_string(e.code >> 8); break;
      case KeyEvent::Kind::kText: out += "'" + e.bytes + "'"; break;
      default: out += "?"; break;
    }
  }
  // Only a positive wait is written, so a poll with a zero wait shows nothing for it.
  if (poll.wait_ms > 0) out += "w" + std::to_string(poll.wait_ms);
  if (poll.ended) out += "end";
  return out;
}

// Trace: the first sample poll takes no step. HOLD RIGHT 3 is pressed on the first idle poll and
// repeats on the next two polls of either kind. It is released on the fourth. After that, each
// idle poll takes one step. RET's press and release need two polls, and the player counts as used
// up only once the release arrives with end.
TEST(KeyScriptPlayerTest, KeysAreHeldForTheirPollsAndStepsComeOnlyWhenTheProgramWaits) {
  KeyScriptPlayer player(Steps("{HOLD RIGHT 3}a{WAIT 50}{RET}"));
  const auto idle = InputNeed::kIdle;
  const auto sample = InputNeed::kSample;
  EXPECT_EQ(Poll(player, sample), "");  // a sample takes no step
  EXPECT_EQ(Poll(player, idle), "+60");  // RIGHT is scan code 0x3c = 60
  EXPECT_EQ(Poll(player, sample), "+60");  // held: repeats
  EXPECT_EQ(Poll(player, idle), "+60");
  EXPECT_EQ(Poll(player, sample), "-60");  // released after 3 polls
  EXPECT_EQ(Poll(player, idle), "'a'");
  EXPECT_EQ(Poll(player, idle), "w50");
  EXPECT_EQ(Poll(player, idle), "+28");
  EXPECT_FALSE(player.UsedUp());
  EXPECT_EQ(Poll(player, idle), "-28end");
  EXPECT_TRUE(player.UsedUp());
}

// A TAP has a hold of 0, so its press and release come in the same poll. The poll after the last
// step brings no events, only end.
TEST(KeyScriptPlayerTest, ATapIsPressedAndReleasedInOnePoll) {
  KeyScriptPlayer player(Steps("{TAP ESC}a"));
  EXPECT_EQ(Poll(player, InputNeed::kIdle), "+27-27");
  EXPECT_EQ(Poll(player, InputNeed::kIdle), "'a'");
  EXPECT_EQ(Poll(player, InputNeed::kIdle), "end");
}

}  // namespace
}  // namespace tonark
