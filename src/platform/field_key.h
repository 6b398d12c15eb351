// One editing step of a one-line input field: the field is the current text
// window, its first character at the window's left column.
#pragma once

#include <span>

namespace tonark {

struct FieldEditState {
  int length = 0;        // bytes of the text in use
  int insertMode = 0;    // 1 insert, 0 overwrite
  int changed = 0;       // set to 1 when the text changed
  int cursorIndex = 1;   // 1-based index of the cursor's byte, written back
};

// Handles BS, INS, DEL, LEFT, RIGHT and CLR on `text`; other keys do
// nothing. Moves the cursor shown on screen; does not redraw the field.
void EditFieldKey(int key, std::span<char> text, FieldEditState& state);

}  // namespace tonark
