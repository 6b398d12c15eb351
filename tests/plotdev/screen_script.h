// Screen tests on the headless back end: a fresh machine and plot layer, and
// code run against a key script.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/backend/headless.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "plotdev/plot_state.h"

namespace tonark::testing {

// Power-on machine, plot layer not initialised.
inline void FreshScreen() {
  ResetMachine();
  ResetPlotState();
}

// Runs body with the keys of `script`; true when body returned before the
// keys ran out.
template <typename Body>
bool RunWithKeys(std::string_view script, Body body) {
  KeyScriptParse parse = ParseKeyScript(script);
  EXPECT_TRUE(parse.ok) << parse.error;
  // Keys still held when an earlier script ended are let go.
  Machine().keyboard = KeyboardState{};
  HeadlessBackend backend(parse.steps);
  SetBackend(&backend);
  bool finished = true;
  try {
    body();
  } catch (const InputEnded&) {
    finished = false;
  }
  SetBackend(nullptr);
  return finished;
}

inline int Dot(int page, int x, int y) { return Machine().graphics.pages[page - 1].At(x, y); }

}  // namespace tonark::testing
