// A headless screen for the tests of the typing dialogues: a fresh machine,
// the 20-row layout, keys from a key script, and the screen read back as
// UTF-8 rows.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>
#include <string>
#include <string_view>

#include "format/sjis.h"
#include "platform/backend/headless.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text_dump.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "ui/ui_state.h"

namespace tonark::testing {

// The densities of one development ("11 min", ...) of the measured film
// curve in tests/data: 21 steps in the ratio of the square root of 2.
inline std::vector<std::string> MeasuredDensityTexts(std::string_view development) {
  std::ifstream in(std::string(TONARK_TEST_DATA) + "/delta100-ddx-2017.csv");
  std::string line;
  std::getline(in, line);
  std::vector<std::string> header;
  std::stringstream names(line);
  for (std::string name; std::getline(names, name, ',');) header.push_back(name);
  std::size_t column = 0;
  while (column < header.size() && header[column] != development) ++column;
  std::vector<std::string> densities;
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::string cell;
    for (std::size_t i = 0; i <= column; ++i) std::getline(cells, cell, ',');
    densities.push_back(cell);
  }
  return densities;
}

// The headless back end that also notes what the message row said each
// time the buzzer started: messages that go with their beep are seen.
class MessageRecordingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Sound(bool on) override {
    if (on) messagesAtBeep.push_back(TextDumpRow(Machine(), 20));
    HeadlessBackend::Sound(on);
  }
  std::vector<std::string> messagesAtBeep;
};

class HeadlessScreen : public ::testing::Test {
 protected:
  void TearDown() override { SetBackend(nullptr); }

  // Starts a fresh machine whose keyboard plays `script`.
  void Keys(std::string_view script) {
    SetBackend(nullptr);
    ResetMachine();
    ResetPlotState();
    ResetUiState();
    KeyScriptParse parse = ParseKeyScript(script);
    ASSERT_TRUE(parse.ok) << parse.error;
    backend_ = std::make_unique<MessageRecordingBackend>(std::move(parse.steps));
    SetBackend(backend_.get());
    InitPlot(0, 0);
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

  // A screen row (1-based) as UTF-8, 80 columns.
  static std::string Row(int row) { return TextDumpRow(Machine(), row); }
  // Columns first..last (1-based) of a row, as UTF-8 of the Shift-JIS cells.
  static std::string Cells(int row, int first, int last) {
    std::string bytes;
    for (int c = first; c <= last; ++c) bytes += static_cast<char>(Machine().text.plane.At(row, c).code);
    return ToUtf8(bytes);
  }
  static const TextCell& Cell(int row, int column) { return Machine().text.plane.At(row, column); }
  static int Beeps() { return Machine().buzzer.beeps; }
  static int LastBeep_ms() { return Machine().buzzer.lastBeep_ms; }
  // The message row (UTF-8, trailing blanks cut) when the last beep began.
  std::string MessageAtLastBeep() const {
    if (backend_->messagesAtBeep.empty()) return {};
    std::string row = backend_->messagesAtBeep.back();
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }

 private:
  std::unique_ptr<MessageRecordingBackend> backend_;
};

}  // namespace tonark::testing
