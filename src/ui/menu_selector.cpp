// The vertical menu of the side panel.
#include <algorithm>

#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/screen_helpers.h"
#include "ui/ui_state.h"

namespace tonark {
namespace {

struct MenuRow {
  int firstRow;
  int width;
  int highlightColour;

  void Highlight(int item) const {
    int row = firstRow + item - 1;
    SetAttributeArea(row, row, kPanelFirstColumn, kPanelFirstColumn + width - 1, 0, 1, 0, 0,
                     kWhite);
  }
  void Plain(int item) const {
    int row = firstRow + item - 1;
    SetAttributeArea(row, row, kPanelFirstColumn, kPanelFirstColumn + width - 1, 0, 0, 0, 0,
                     highlightColour);
  }
  // The chosen item keeps its bar, now in the menu's colour.
  void Chosen(int item) const {
    int row = firstRow + item - 1;
    SetAttributeArea(row, row, kPanelFirstColumn, kPanelFirstColumn + width - 1, 0, 1, 0, 0,
                     highlightColour);
  }
};

// One call of the menu: the items drawn, then a key at a time until RET, a
// digit, ESC or HELP ends it.
class MenuSession {
 public:
  MenuSession(const MenuRow& menu, int count, bool digits, int current)
      : menu_(menu), count_(count), digits_(digits), current_(current) {}

  // The key that ends the menu (RET for a digit), or 0 to go on.
  int Step(const KeyRead& key) {
    if (digits_ && key.kind == kKindChar && key.code >= '0' && key.code <= '9') {
      return ChooseDigit(key.code == '0' ? 10 : key.code - '0');
    }
    if (key.kind != kKindSpecial || key.shift != 0) return 0;
    switch (key.code) {
      case kKeyEsc:
      case kKeyRet:
      case kKeyHelp:
        return key.code;
      case kKeyUp:
        MoveTo(current_ == 1 ? count_ : current_ - 1);
        return 0;
      case kKeyDown:
        MoveTo(current_ == count_ ? 1 : current_ + 1);
        return 0;
      default:
        HardCopyOnCopy(key.code);
        return 0;
    }
  }

  // What the menu returns for the key that ended it, and how it is left.
  int Finish(int endKey) const {
    if (endKey == kKeyHelp) {
      Ui().rememberedMenuItem = current_;
      return kKeyHelp;
    }
    if (endKey == kKeyEsc) {
      menu_.Plain(current_);
      return kKeyEsc;
    }
    menu_.Chosen(current_);
    return current_;
  }

  void ShowBar() const { menu_.Highlight(current_); }

 private:
  int ChooseDigit(int item) {
    if (item > count_) return 0;
    MoveTo(item);
    return kKeyRet;
  }
  void MoveTo(int item) {
    menu_.Plain(current_);
    current_ = item;
  }

  MenuRow menu_;
  int count_;
  bool digits_;
  int current_;
};

}  // namespace

int SelectMenuItem(int firstRow, int lastRow, int count, MenuKeys keys,
                   std::span<const std::string> items, int selection) {
  KeptGraphics().Ready();
  ShowCursor(0);
  SetOutputDevice(kOutputScreen);
  TextWindow savedWindow = GetTextWindow();
  TextColour savedColour = GetTextColour();

  const int n = std::min(count, static_cast<int>(items.size()));
  const bool digits = keys == MenuKeys::kArrowsAndDigits;
  if (n < 1) {
    // Nothing to choose from: as if the menu were left with ESC.
    SetTextColour(savedColour.colour, savedColour.attr);
    SetTextWindow(savedWindow.top, savedWindow.bottom, savedWindow.left, savedWindow.right);
    return kKeyEsc;
  }
  // The window reaches one row below the menu, so that an item filling the
  // last column does not scroll the panel.
  SetTextWindow(firstRow, lastRow + 1, kPanelFirstColumn, 80);
  if (selection == kKeyHelp) selection = Ui().rememberedMenuItem;
  if (selection < 1 || selection > n) selection = 1;

  int itemLength = items.empty() ? kPanelWidth : static_cast<int>(items[0].size());
  MenuRow menu{firstRow, std::min(kPanelWidth, itemLength), Layout().highlightColour};
  SetTextColour(menu.highlightColour, 0);
  for (int k = 1; k <= n; ++k) {
    SetCursor(firstRow + k - 1, kPanelFirstColumn);
    PrintText(items[static_cast<std::size_t>(k - 1)], 0);
  }

  MenuSession session(menu, n, digits, selection);
  int endKey = 0;
  for (;;) {
    session.ShowBar();
    endKey = session.Step(ReadKey());
    if (endKey != 0) break;
    FlushKeys();
  }
  selection = session.Finish(endKey);
  SetTextColour(savedColour.colour, savedColour.attr);
  SetTextWindow(savedWindow.top, savedWindow.bottom, savedWindow.left, savedWindow.right);
  return selection;
}

}  // namespace tonark
