// A headless screen for the tests of the typing dialogues: a fresh machine,
// the 20-row layout, keys from a key script, and the screen read back as
// UTF-8 rows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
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
#include "shell/shell_state.h"

namespace tonark::testing {

class HeadlessScreen : public ::testing::Test {
 protected:
  void TearDown() override { SetBackend(nullptr); }

  // Starts a fresh machine whose keyboard plays `script`.
  void Keys(std::string_view script) {
    SetBackend(nullptr);
    ResetMachine();
    ResetPlotState();
    ResetShellState();
    KeyScriptParse parse = ParseKeyScript(script);
    ASSERT_TRUE(parse.ok) << parse.error;
    backend_ = std::make_unique<HeadlessBackend>(std::move(parse.steps));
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

 private:
  std::unique_ptr<HeadlessBackend> backend_;
};

}  // namespace tonark::testing
