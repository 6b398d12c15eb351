// What the screen toolkit remembers between calls: the menu item highlighted when
// HELP was last pressed (shared by every menu and the line-list viewer) and
// the index of the help file.
#pragma once

#include <array>
#include <optional>

#include "platform/text_screen.h"

namespace tonark {

inline constexpr int kHelpSections = 27;

struct HelpIndex {
  std::array<int, kHelpSections> sectionStart{};      // line of the first line of each section
  std::array<int, kHelpSections> sectionLineCount{};  // closing line included; 0 = no index
  bool complete = false;  // all 27 counts were read and the starts computed
};

// A message that stands on the message row until the next key: the row as
// it was before, and the row with the message, so that the row is put back
// only while nothing else has been written there since.
struct PassingMessage {
  SavedTextRow before;
  SavedTextRow shown;
};

struct UiState {
  int rememberedMenuItem = 0;
  HelpIndex helpIndex;
  std::optional<PassingMessage> passingMessage;
  int dataDialoguesOpen = 0;   // the measurement table or the memo is open
  bool fieldTyped = false;     // the field being edited holds typing not yet taken
  bool refusedTyping = false;  // a refused value stands in a field of those dialogues
};

UiState& Ui();
// Back to the start-up state, for tests.
void ResetUiState();

}  // namespace tonark
