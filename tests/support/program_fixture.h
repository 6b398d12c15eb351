// The fixture every screen and program test starts from: the whole run
// state back to start-up (ResetProgramState) before and after each test, no
// back end attached, and the ways a test drives the screen and reads it back.
// A test that starts the program again in the middle calls
// ResetProgramState() and sets up its drives again.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/screen_language.h"
#include "format/sjis.h"
#include "platform/backend/headless.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text_dump.h"
#include "plotdev/plot.h"
#include "shell/program_state.h"

namespace tonark::testing {

// The headless back end that also notes the message row each time the
// buzzer starts: an error message is cleared again once its beep has
// sounded, so this is where a test sees it.
class MessageRecorder : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Sound(bool on) override {
    if (on) messages.push_back(TextDumpRow(Machine(), 20));
    HeadlessBackend::Sound(on);
  }
  std::vector<std::string> messages;  // row 20 as UTF-8 at each beep
};

class ProgramTest : public ::testing::Test {
 protected:
  // The reset comes first of all, before the members of a derived fixture
  // (a temporary home as drive A:, say) set up their part.
  // The screens are Japanese unless a test chooses English.
  ProgramTest() {
    SetBackend(nullptr);
    ResetProgramState();
    SetScreenLanguage(ScreenLanguage::kJapanese);
  }
  void TearDown() override {
    SetBackend(nullptr);
    ResetProgramState();
    SetScreenLanguage(ScreenLanguage::kJapanese);
  }

  // A new session of the machine whose keyboard plays `script`, with the
  // screen laid out as the program lays it out at start-up. What the
  // dialogues remember, the drives and the printer are kept.
  void Keys(std::string_view script) {
    SetBackend(nullptr);
    ResetMachine();
    KeyScriptParse parse = ParseKeyScript(script);
    ASSERT_TRUE(parse.ok) << parse.error;
    recorder_ = std::make_unique<MessageRecorder>(std::move(parse.steps));
    SetBackend(recorder_.get());
    InitPlot(0, PlotScreenMode::kDarkScreen);
  }

  // Runs a dialogue; true when it returned before the script was used up.
  template <typename Dialogue>
  bool Run(Dialogue dialogue) {
    try {
      dialogue();
      return true;
    } catch (const InputEnded&) {
      return false;
    }
  }

  // Runs body with the keys of `script` on the machine as it stands (no
  // screen set-up); true when body returned before the keys ran out.
  template <typename Body>
  bool RunWithKeys(std::string_view script, Body body) {
    KeyScriptParse parse = ParseKeyScript(script);
    EXPECT_TRUE(parse.ok) << parse.error;
    // Keys still held when an earlier script ended are let go.
    Machine().keyboard = KeyboardState{};
    recorder_ = std::make_unique<MessageRecorder>(std::move(parse.steps));
    SetBackend(recorder_.get());
    bool finished = Run(body);
    SetBackend(nullptr);
    return finished;
  }

  // A screen row (1-based) as UTF-8, 80 columns.
  static std::string Row(int row) { return TextDumpRow(Machine(), row); }
  // Columns first..last (1-based) of a row, as UTF-8 of their Shift-JIS cells.
  static std::string Cells(int row, int first, int last) {
    std::string bytes;
    for (int c = first; c <= last; ++c) bytes += static_cast<char>(Machine().text.plane.At(row, c).code);
    return ToUtf8(bytes);
  }
  // `length` columns of row r from column c, as UTF-8.
  static std::string Text(int row, int column, int length) {
    return Cells(row, column, column + length - 1);
  }
  static const TextCell& Cell(int row, int column) { return Machine().text.plane.At(row, column); }
  static const TextAttribute& Attr(int row, int column) { return Cell(row, column).attribute; }
  static int Beeps() { return Machine().buzzer.beeps; }
  static int LastBeep_ms() { return Machine().buzzer.lastBeep_ms; }
  static int Dot(int page, int x, int y) { return Machine().graphics.pages[page - 1].At(x, y); }
  static std::string Sjis(std::string_view utf8) { return ToSjis(utf8); }

  // Row 20 at each beep of the last script, and at the k-th (0-based).
  std::vector<std::string> Messages() const {
    return recorder_ ? recorder_->messages : std::vector<std::string>{};
  }
  std::string Message(std::size_t k) const {
    std::vector<std::string> all = Messages();
    return k < all.size() ? all[k] : std::string("(no beep)");
  }
  // The message row (UTF-8, trailing blanks cut) when the last beep began.
  std::string MessageAtLastBeep() const {
    std::vector<std::string> all = Messages();
    if (all.empty()) return {};
    const std::string& row = all.back();
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }

  std::unique_ptr<MessageRecorder> recorder_;
};

}  // namespace tonark::testing
