// Plot tests: the shared program fixture with the plot screen set up as
// the program sets it up (dark screen), the texts the plot layer draws, and
// the messages on the message row while the buzzer sounds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "plot/axes.h"
#include "plot/plot_menu.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_text.h"
#include "support/program_fixture.h"

namespace tonark::testing {

// A message seen on the message row when the buzzer started.
struct BeepMessage {
  std::string text;  // row 20, UTF-8, trailing blanks cut
  int colour = 0;    // of the first non-blank cell
  int ms = 0;
};

// Notes the colour and length of each beep's message as well.
class ColourRecorder : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Sound(bool on) override {
    if (on) {
      std::string row = TextDumpRow(Machine(), 20);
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

class PlotScreen : public ProgramTest {
 protected:
  void SetUp() override {
    InitPlot(4, PlotScreenMode::kDarkScreen);
    SetPlotTextObserver([this](const DrawnText& t) { texts.push_back(t); });
  }
  void TearDown() override {
    SetPlotTextObserver(nullptr);
    ProgramTest::TearDown();
  }

  // Runs body with the keys; true when body returned before they ran out.
  template <typename Body>
  bool Run(std::string_view script, Body body) {
    KeyScriptParse parse = ParseKeyScript(script);
    EXPECT_TRUE(parse.ok) << parse.error;
    Machine().keyboard = KeyboardState{};
    ColourRecorder backend(parse.steps);
    SetBackend(&backend);
    const bool finished = ProgramTest::Run(body);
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
