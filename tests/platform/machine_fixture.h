// The program fixture with a 20-row screen, driven by a key script on
// the headless back end, and a back end that hands out prepared events for
// the cases a script cannot express (two keys at once, a mouse).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "format/sjis.h"
#include "platform/backend/headless.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "platform/text_dump.h"
#include "platform/text_screen.h"
#include "support/program_fixture.h"

namespace tonark::testing {

// Hands out prepared batches of events, one when the machine waits for the
// user (kIdle); keys pressed in a batch are released at the next call, as a
// quick press is. With deliverOnSample every call takes a batch (for mouse
// buttons, whose release the machine samples for). When no batch is left,
// waiting for the user ends the input.
class EventBackend : public Backend {
 public:
  std::deque<std::vector<KeyEvent>> batches;
  bool mouse = false;
  bool deliverOnSample = false;

  void Present(const MachineState&) override {}
  InputStatus CollectInput(InputNeed need, std::vector<KeyEvent>& events) override {
    for (const KeyEvent& e : pressed_) events.push_back(KeyEvent::Release(e.code, 0));
    pressed_.clear();
    if (need == InputNeed::kSample && !deliverOnSample) return InputStatus::kOk;
    if (batches.empty()) {
      return need == InputNeed::kIdle ? InputStatus::kEnded : InputStatus::kOk;
    }
    for (KeyEvent& e : batches.front()) {
      if (e.kind == KeyEvent::Kind::kPress) pressed_.push_back(e);
      events.push_back(std::move(e));
    }
    batches.pop_front();
    return InputStatus::kOk;
  }
  void Sound(bool) override {}
  void Sleep(int) override {}
  std::int64_t Now_ms() override { return 0; }
  int TimeOfDaySeconds() override { return 0; }
  bool HasMouse() override { return mouse; }

 private:
  std::vector<KeyEvent> pressed_;
};

class MachineTest : public ProgramTest {
 protected:
  void SetUp() override {
    InitScreen(20);
  }

  // Attaches the headless back end playing `script`.
  void Play(std::string_view script) {
    KeyScriptParse parse = ParseKeyScript(script);
    ASSERT_TRUE(parse.ok) << parse.error;
    headless_ = std::make_unique<HeadlessBackend>(std::move(parse.steps));
    SetBackend(headless_.get());
  }
  void Feed(std::deque<std::vector<KeyEvent>> batches, bool mouse = false) {
    events_.batches = std::move(batches);
    events_.mouse = mouse;
    events_.deliverOnSample = mouse;
    SetBackend(&events_);
  }

  // A row's first n columns.
  static std::string RowStart(int row, std::size_t n) { return Row(row).substr(0, n); }
  static std::pair<int, int> Cursor() {
    const TextState& t = Machine().text;
    return {t.cursorRow + 1, t.cursorColumn + 1};
  }

  std::unique_ptr<HeadlessBackend> headless_;
  EventBackend events_;
};

}  // namespace tonark::testing
