// The screen helpers every dialogue uses: the vertical menu in the framed
// side panel, clearing of the screen areas, the status line, the YES/NO
// selector. Rows and columns are 1-based; texts are fixed-length Shift-JIS
// byte strings.
#pragma once

#include <span>
#include <string>
#include <string_view>

// FormatNumberInto, which every dialogue uses with these helpers, lives with
// the edit descriptors.
#include "format/number_text.h"

namespace tonark {

// The side panel's text columns and the width of its menu items.
inline constexpr int kPanelFirstColumn = 63;
inline constexpr int kPanelWidth = 18;
inline constexpr int kPanelFrameColour = 15;

// The keys that choose in a menu.
enum class MenuKeys {
  kArrows,           // UP and DOWN move the bar, RET chooses
  kArrowsAndDigits,  // also the digits 1..9 and 0 (= item 10) choose at once
};

// A vertical menu of `count` items on rows firstRow.. of the side panel.
// selection: the item to highlight first (the HELP key code means the item
// remembered from the last HELP). Returns the item chosen, or the ESC or
// HELP key code.
int SelectMenuItem(int firstRow, int lastRow, int count, MenuKeys keys,
                   std::span<const std::string> items, int selection);

// Panel rows firstRow..lastRow on both graphics pages: cleared (the frame
// and the text), framed, or framed with a title line under the first row.
enum class PanelStyle { kClear, kFramed, kTitled };
void DrawMenuPanel(int firstRow, int lastRow, PanelStyle style);
// Clears the side panel on the text screen and both graphics pages.
void ClearMenuArea();
// The screen areas ClearArea clears.
inline constexpr int kWorkArea = 1;     // the main text window and the plot area (3 is the same)
inline constexpr int kMessageArea = 2;  // the message row
// kWorkArea: the main text window and the plot area, unless a plot is being
// kept on the screen; kMessageArea: the message row.
void ClearArea(int which);
// The status line above the side panel (current data file).
void ShowStatusLine(std::string_view text, int colour, int attribute);
// "[YES/NO]" at (row, column). answer: the first choice ('N' = NO, anything
// else YES). Returns 'Y', 'N', 'y', 'n' or the ESC key code.
int AskYesNo(int row, int column, int answer);
}  // namespace tonark
