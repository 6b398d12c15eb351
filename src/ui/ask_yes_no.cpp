// The "[YES/NO]" selector.
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

// Reverse video marks the chosen word: columns column+1..column+3 cover "YES" and
// column+5..column+6 cover "NO".
void ShowChoice(int row, int column, bool yes) {
  SetAttributeArea(row, row, column + 1, column + 3, 0, yes ? 1 : 0, 0, 0, kWhite);
  SetAttributeArea(row, row, column + 5, column + 6, 0, yes ? 0 : 1, 0, 0, kWhite);
}

}  // namespace

// Returns the typed Y/y or N/n, 'Y' or 'N' on RET, or kKeyEsc.
int AskYesNo(int row, int column, int answer) {
  // Like every screen helper it may be the first screen call of a run.
  KeptGraphics().Ready();
  ShowCursor(0);
  PutText(row, column, "[YES/NO]", kWhite, 0);
  // Only uppercase 'N' starts on NO.
  bool yes = answer != 'N';
  for (;;) {
    ShowChoice(row, column, yes);
    KeyRead key = ReadKey();
    if (key.kind == kKindChar) {
      if (key.code == 'Y' || key.code == 'y') {
        // The first press of a letter moves the choice and the second confirms it.
        if (yes) return key.code;
        yes = true;
      } else if (key.code == 'N' || key.code == 'n') {
        if (!yes) return key.code;
        yes = false;
      }
      continue;
    }
    if (key.kind != kKindSpecial) continue;
    switch (key.code) {
      case kKeyRet:
        return yes ? 'Y' : 'N';
      case kKeyEsc:
        // ESC first moves the choice to NO; ESC pressed again returns kKeyEsc.
        if (!yes) return kKeyEsc;
        yes = false;
        break;
      case kKeyLeft:
      case kKeyRight:
      case kKeyTab:
        yes = !yes;
        break;
      default:
        // Other special keys go to the hard copy hook.
        HardCopyOnCopy(key.code);
        break;
    }
  }
}

}  // namespace tonark
