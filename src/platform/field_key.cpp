// EditFieldKey: the editing keys of a one-line field that do not type.
#include "platform/field_key.h"

#include <algorithm>

#include "format/text.h"
#include "platform/keyboard.h"
#include "platform/machine_internal.h"

namespace tonark {
namespace {

// Deletes the character at byte index i of the bytes in use: the bytes after
// it move left and blanks fill the end.
void DeleteAt(std::span<char> text, int index, FieldEditState& state) {
  if (index < 0 || index >= state.length) return;
  int width = IsLeadByte(text[static_cast<std::size_t>(index)]) ? 2 : 1;
  width = std::min(width, state.length - index);
  auto begin = text.begin() + index;
  auto end = text.begin() + state.length;
  std::copy(begin + width, end, begin);
  std::fill(end - width, end, ' ');
  state.length -= width;
  state.changed = 1;
}

}  // namespace

void EditFieldKey(int key, std::span<char> text, FieldEditState& state) {
  TextState& t = Machine().text;
  state.length = std::clamp(state.length, 0, static_cast<int>(text.size()));
  const int left = t.windowLeft;
  switch (machine::Low16(key) & 0xFFFF) {
    case kKeyBs:
      if (t.cursorColumn > left) {
        machine::CursorLeft();
        DeleteAt(text, t.cursorColumn - left, state);
      }
      break;
    case kKeyIns:
      state.insertMode = state.insertMode == 0 ? 1 : 0;
      break;
    case kKeyDel:
      DeleteAt(text, t.cursorColumn - left, state);
      break;
    case kKeyLeft:
      machine::CursorLeft();
      break;
    case kKeyRight:
      if (t.cursorColumn != left + state.length) machine::CursorRight();
      break;
    case kKeyClr:
      if (state.length > 0) {
        std::fill(text.begin(), text.begin() + state.length, ' ');
        state.length = 0;
        t.cursorColumn = left;
      }
      break;
    default:
      break;
  }
  state.cursorIndex = t.cursorColumn - left + 1;
  machine::MarkChanged();
}

}  // namespace tonark
