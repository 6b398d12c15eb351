// A headless screen over a real folder tree for the save, load and browser
// tests: A: = <tree>/home, B: = "/", C: = <tree>/start (the current drive),
// D: = <tree>/extra.
// The message row is recorded whenever the buzzer starts, because an error
// message is cleared again once its beep has sounded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/browser.h"
#include "dataset/data_file.h"
#include "data/save_load.h"
#include "format/sjis.h"
#include "platform/backend/headless.h"
#include "platform/dos/file_view.h"
#include "platform/dos_fixture.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text_dump.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "ui/ui_state.h"

namespace tonark::testing {

class MessageRecorder : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Sound(bool on) override {
    if (on) messages.push_back(TextDumpRow(Machine(), 20));
    HeadlessBackend::Sound(on);
  }
  std::vector<std::string> messages;  // row 20 as UTF-8 at each beep
};

class FileDialogueTest : public DosTree {
 protected:
  void SetUp() override {
    DosTree::SetUp();
    ResetBrowserState();
    ResetSaveLoadState();
  }
  void TearDown() override {
    SetBackend(nullptr);
    DosTree::TearDown();
  }

  // A fresh machine whose keyboard plays `script`; the file view and the
  // dialogues' remembered state are kept.
  void Keys(std::string_view script) {
    SetBackend(nullptr);
    ResetMachine();
    ResetPlotState();
    ResetUiState();
    KeyScriptParse parse = ParseKeyScript(script);
    ASSERT_TRUE(parse.ok) << parse.error;
    backend_ = std::make_unique<MessageRecorder>(std::move(parse.steps));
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

  const std::vector<std::string>& Messages() const { return backend_->messages; }
  // The message row as it stood at the k-th beep (0-based).
  std::string Message(std::size_t k) const {
    return k < Messages().size() ? Messages()[k] : std::string("(no beep)");
  }
  // Whether any row of the main text window shows `utf8`.
  static bool WorkAreaShows(std::string_view utf8) {
    for (int row = 2; row <= 18; ++row) {
      if (Row(row).find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  static std::string Row(int row) { return TextDumpRow(Machine(), row); }
  // Columns first..last of a row as UTF-8 of their Shift-JIS cells.
  static std::string Cells(int row, int first, int last) {
    std::string bytes;
    for (int c = first; c <= last; ++c) bytes += static_cast<char>(Machine().text.plane.At(row, c).code);
    return ToUtf8(bytes);
  }
  static const TextCell& Cell(int row, int column) { return Machine().text.plane.At(row, column); }
  // The list row (4..17) that carries the reverse bar; 0 when none.
  static int BarRow() {
    for (int row = 4; row <= 17; ++row) {
      if (Cell(row, 63).attribute.reverse) return row;
    }
    return 0;
  }

  // A small data set whose memo's film line names it.
  static DataSet Sample(std::string_view film) {
    DataSet data;
    data.pointCount = 3;
    data.exposures = {2.0, 4.0, 8.0};
    data.densities = {0.2, 0.9, 1.6};
    data.fogDensity = 0.15;
    data.memo[1].Assign(film);
    data.fitStatus = kFitConverged;
    return data;
  }

  std::unique_ptr<MessageRecorder> backend_;
};

}  // namespace tonark::testing
