// Plot tests on the headless back end: a fresh machine with the plot screen
// set up, the plot modules at their start-up state, the texts the plot
// layer draws, and the messages on the message row while the buzzer sounds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/key_script.h"
#include "plot/axes.h"
#include "plot/plot_menu.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_text.h"
#include "shell/shell_screen.h"

namespace tonark::testing {

// A message seen on the message row when the buzzer started.
struct BeepMessage {
  std::string text;  // row 20, UTF-8, trailing blanks cut
  int colour = 0;    // of the first non-blank cell
  int ms = 0;
};

class MessageRecorder : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Sound(bool on) override {
    if (on) {
      std::string row = Row(20);
      row.erase(row.find_last_not_of(' ') + 1);
      int colour = 0;
      for (int c = 1; c <= 80; ++c) {
        if (Machine().text.plane.At(20, c).code != ' ') {
          colour = Machine().text.plane.At(20, c).attribute.colour;
          break;
        }
      }
      messages.push_back({row, colour, Machine().buzzer.lastBeep_ms});
    }
    HeadlessBackend::Sound(on);
  }
  std::vector<BeepMessage> messages;
};

class PlotScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshShell();
    ResetAxesState();
    ResetPlotMenuState();
    InitPlot(4, 3);
    SetPlotTextObserver([this](const DrawnText& t) { texts.push_back(t); });
  }
  void TearDown() override { SetPlotTextObserver(nullptr); }

  // Runs body with the keys; true when body returned before they ran out.
  template <typename Body>
  bool Run(std::string_view script, Body body) {
    KeyScriptParse parse = ParseKeyScript(script);
    EXPECT_TRUE(parse.ok) << parse.error;
    Machine().keyboard = KeyboardState{};
    MessageRecorder backend(parse.steps);
    SetBackend(&backend);
    bool finished = true;
    try {
      body();
    } catch (const InputEnded&) {
      finished = false;
    }
    SetBackend(nullptr);
    messages = backend.messages;
    return finished;
  }

  // The texts drawn with the given reference position, in drawing order.
  std::vector<std::string> TextsWithOrigin(int origin) const {
    std::vector<std::string> found;
    for (const DrawnText& t : texts) {
      if (t.origin == origin) found.push_back(t.text);
    }
    return found;
  }
  const DrawnText* Find(std::string_view text) const {
    for (const DrawnText& t : texts) {
      if (t.text == text) return &t;
    }
    return nullptr;
  }

  std::vector<DrawnText> texts;
  std::vector<BeepMessage> messages;
};

}  // namespace tonark::testing
