// The vertical menu of the side panel.
#include <algorithm>

#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "plotdev/plot_state.h"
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

}  // namespace

int SelectMenuItem(int firstRow, int lastRow, int count, std::span<const std::string> items,
                   int selection) {
  EnsurePlotInitialised();
  ShowCursor(0);
  SetOutputDevice(kOutputScreen);
  TextWindow savedWindow = GetTextWindow();
  TextColour savedColour = GetTextColour();

  const int n = std::min(count < 0 ? -count : count, static_cast<int>(items.size()));
  const bool digits = count < 0;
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
  MenuRow menu{firstRow, std::min(kPanelWidth, itemLength), Plot().highlightColour};
  SetTextColour(menu.highlightColour, 0);
  for (int k = 1; k <= n; ++k) {
    SetCursor(firstRow + k - 1, kPanelFirstColumn);
    PrintText(items[static_cast<std::size_t>(k - 1)], 0);
  }

  int current = selection;
  int endKey = 0;
  while (endKey == 0) {
    menu.Highlight(current);
    KeyRead key = ReadKey();
    if (digits && key.kind == kKindChar && key.code >= '0' && key.code <= '9') {
      int d = key.code == '0' ? 10 : key.code - '0';
      if (d <= n) {
        menu.Plain(current);
        current = d;
        endKey = kKeyRet;
        break;
      }
    } else if (key.kind == kKindSpecial && key.shift == 0) {
      switch (key.code) {
        case kKeyEsc:
        case kKeyRet:
        case kKeyHelp:
          endKey = key.code;
          continue;
        case kKeyUp:
          menu.Plain(current);
          current = current == 1 ? n : current - 1;
          break;
        case kKeyDown:
          menu.Plain(current);
          current = current == n ? 1 : current + 1;
          break;
        case kKeyCopy:
          HardCopy();
          break;
        default:
          break;
      }
    }
    FlushKeys();
  }

  selection = current;
  if (endKey == kKeyHelp) {
    Ui().rememberedMenuItem = current;
    selection = kKeyHelp;
  } else if (endKey == kKeyEsc) {
    menu.Plain(current);
    selection = kKeyEsc;
  } else {
    menu.Chosen(current);
  }
  SetTextColour(savedColour.colour, savedColour.attr);
  SetTextWindow(savedWindow.top, savedWindow.bottom, savedWindow.left, savedWindow.right);
  return selection;
}

}  // namespace tonark
