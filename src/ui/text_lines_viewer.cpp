// ShowTextLines: the scrollable list with its cursor row.
#include <algorithm>

#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "ui/line_list.h"
#include "ui/ui_state.h"

namespace tonark {
namespace {

struct Cursor {
  int left, right;
  int colour;        // the text colour of the list
  int cursorColour;  // the cursor row's colour
  bool reverse;      // the cursor row in reverse video

  void Paint(int row) const {
    SetAttributeArea(row, row, left, right, 0, reverse ? 1 : 0, 0, 0, cursorColour);
  }
  void Normal(int row) const { SetAttributeArea(row, row, left, right, 0, 0, 0, 0, colour); }
};

}  // namespace

int ShowTextLines(int count, std::span<const std::string> lines, int& first, int colour,
                  int mode, int selection) {
  int outputDevice = GetOutputDevice();
  TextColour savedColour = GetTextColour();
  const int n = std::min(count < 0 ? -count : count, static_cast<int>(lines.size()));
  const bool selector = count < 0;
  if (outputDevice == 2) {
    int key = PrintLines(n, lines);
    SetTextColour(savedColour.colour, savedColour.attr);
    return key;
  }
  if (selection == kKeyHelp) selection = Ui().rememberedMenuItem;
  ShowCursor(0);

  TextWindow w = GetTextWindow();
  int lineLength = lines.empty() ? 0 : static_cast<int>(lines[0].size());
  const int width = std::min(w.right - w.left + 1, lineLength);
  const int height = std::min(w.bottom - w.top + 1, n);
  int row = (selection < 1 || selection > height) ? w.top : w.top + selection - 1;
  Cursor cursor{w.left, w.right, colour, mode > 0 ? mode : colour, mode > 0};

  // The top line must leave a full window below it.
  first = std::clamp(first, 1, std::max(1, n - height + 1));
  int last = first + height - 1;
  SetTextColour(colour, 0);
  DrawLineRange(lines, first, last, width, w.top, w.left);

  int endKey = 0;
  while (endKey == 0) {
    SetCursor(row, w.left);
    cursor.Paint(row);
    KeyRead key = ReadKey();
    int code = key.code;
    if (key.kind != kKindSpecial) continue;
    if (key.shift == 1) {
      if (code == kKeyUp) {
        code = kKeyRollDown;
      } else if (code == kKeyDown) {
        code = kKeyRollUp;
      } else {
        continue;
      }
    } else if (key.shift != 0) {
      continue;
    }
    switch (code) {
      case kKeyEsc:
      case kKeyRet:
      case kKeyHelp:
        endKey = code;
        continue;
      case kKeyRollUp:
        if (!selector) PageForward(n, lines, first, last, width);
        break;
      case kKeyRollDown:
        if (!selector) PageBack(n, lines, first, last, width);
        break;
      case kKeyUp:
        if (selector && row == w.top) {
          cursor.Normal(row);
          row = w.top + height - 1;
        } else {
          if (mode < 0) row = w.top;
          cursor.Normal(row);
          LineUp(n, lines, first, last, width, row);
        }
        break;
      case kKeyDown:
        if (selector && row == w.top + height - 1) {
          cursor.Normal(row);
          row = w.top;
        } else {
          if (mode < 0) row = w.top + height - 1;
          cursor.Normal(row);
          LineDown(n, lines, first, last, width, row);
        }
        break;
      case kKeyCopy:
        HardCopy();
        break;
      default:
        break;
    }
    FlushKeys();
  }

  int result = row - w.top + 1;
  if (endKey == kKeyEsc) {
    cursor.Normal(row);
    result = kKeyEsc;
  } else if (endKey == kKeyHelp) {
    Ui().rememberedMenuItem = result;
    result = kKeyHelp;
  } else {
    SetAttributeArea(row, row, w.left, w.right, 0, mode > 0 ? 1 : 0, 0, 0, colour);
  }
  SetTextColour(savedColour.colour, savedColour.attr);
  return result;
}

}  // namespace tonark
