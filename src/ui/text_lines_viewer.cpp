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
  bool shown;        // the cursor row seen, in reverse video

  void Paint(int row) const {
    SetAttributeArea(row, row, left, right, 0, shown ? 1 : 0, 0, 0, cursorColour);
  }
  void Normal(int row) const { SetAttributeArea(row, row, left, right, 0, 0, 0, 0, colour); }
};

// One call of the list: a key at a time moves the cursor row or pages the
// lines, until RET, ESC or HELP ends it.
class ListSession {
 public:
  ListSession(std::span<const std::string> lines, int count, bool selector, int& first,
              int width, int height, int top, const Cursor& cursor, int row)
      : lines_(lines), count_(count), selector_(selector), first_(first),
        last_(first + height - 1), width_(width), height_(height), top_(top), cursor_(cursor),
        row_(row) {}

  void ShowCursorRow() const {
    SetCursor(row_, cursor_.left);
    cursor_.Paint(row_);
  }

  // The key that ends the list, or 0 to go on.
  int Step(const KeyRead& key) {
    if (key.kind != kKindSpecial) return 0;
    int code = key.code;
    if (key.shift == 1) {
      // SHIFT with an arrow pages.
      if (code == kKeyUp) {
        code = kKeyRollDown;
      } else if (code == kKeyDown) {
        code = kKeyRollUp;
      } else {
        return 0;
      }
    } else if (key.shift != 0) {
      return 0;
    }
    switch (code) {
      case kKeyEsc:
      case kKeyRet:
      case kKeyHelp:
        return code;
      case kKeyRollUp:
        if (!selector_) PageForward(count_, lines_, first_, last_, width_);
        break;
      case kKeyRollDown:
        if (!selector_) PageBack(count_, lines_, first_, last_, width_);
        break;
      case kKeyUp:
        Up();
        break;
      case kKeyDown:
        Down();
        break;
      default:
        HardCopyOnCopy(code);
        break;
    }
    FlushKeys();
    return 0;
  }

  // What the list returns for the key that ended it, and how it is left.
  int Finish(int endKey) const {
    int result = row_ - top_ + 1;
    if (endKey == kKeyEsc) {
      cursor_.Normal(row_);
      return kKeyEsc;
    }
    if (endKey == kKeyHelp) {
      Ui().rememberedMenuItem = result;
      return kKeyHelp;
    }
    SetAttributeArea(row_, row_, cursor_.left, cursor_.right, 0, cursor_.shown ? 1 : 0, 0, 0,
                     cursor_.colour);
    return result;
  }

 private:
  int LastRow() const { return top_ + height_ - 1; }

  // A selector wraps from its top row to its bottom row; otherwise the
  // lines scroll (a hidden cursor row stays on the window's edge).
  void Up() {
    if (selector_ && row_ == top_) {
      cursor_.Normal(row_);
      row_ = LastRow();
      return;
    }
    if (!cursor_.shown) row_ = top_;
    cursor_.Normal(row_);
    LineUp(count_, lines_, first_, last_, width_, row_);
  }
  void Down() {
    if (selector_ && row_ == LastRow()) {
      cursor_.Normal(row_);
      row_ = top_;
      return;
    }
    if (!cursor_.shown) row_ = LastRow();
    cursor_.Normal(row_);
    LineDown(count_, lines_, first_, last_, width_, row_);
  }

  std::span<const std::string> lines_;
  int count_;
  bool selector_;
  int& first_;
  int last_;
  int width_;
  int height_;
  int top_;
  Cursor cursor_;
  int row_;
};

}  // namespace

int ShowTextLines(int count, ListForm form, std::span<const std::string> lines, int& first,
                  int colour, CursorRow cursorRow, int selection) {
  int outputDevice = GetOutputDevice();
  TextColour savedColour = GetTextColour();
  const int n = std::min(count, static_cast<int>(lines.size()));
  const bool selector = form == ListForm::kSelector;
  if (outputDevice == kOutputPrinter) {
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
  Cursor cursor{w.left, w.right, colour, cursorRow.shown ? cursorRow.colour : colour,
                cursorRow.shown};

  // The top line must leave a full window below it.
  first = std::clamp(first, 1, std::max(1, n - height + 1));
  SetTextColour(colour, 0);
  DrawLineRange(lines, first, first + height - 1, width, w.top, w.left);

  ListSession session(lines, n, selector, first, width, height, w.top, cursor, row);
  int endKey = 0;
  while (endKey == 0) {
    session.ShowCursorRow();
    endKey = session.Step(ReadKey());
  }
  const int result = session.Finish(endKey);
  SetTextColour(savedColour.colour, savedColour.attr);
  return result;
}

}  // namespace tonark
