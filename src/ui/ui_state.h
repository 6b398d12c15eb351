// What the screen toolkit remembers between calls: the menu item highlighted when
// HELP was last pressed (shared by every menu and the line-list viewer) and
// the index of the help file.
#pragma once

#include <array>

namespace tonark {

inline constexpr int kHelpSections = 27;

struct HelpIndex {
  std::array<int, kHelpSections> sectionStart{};      // line of the first line of each section
  std::array<int, kHelpSections> sectionLineCount{};  // closing line included; 0 = no index
  bool complete = false;  // all 27 counts were read and the starts computed
};

struct UiState {
  int rememberedMenuItem = 0;
  HelpIndex helpIndex;
};

UiState& Ui();
// Back to the start-up state, for tests.
void ResetUiState();

}  // namespace tonark
