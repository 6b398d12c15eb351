// The scrolling list of fixed-length text lines shown in the current text
// window: the help viewer, the report on the screen and the plotter-channel
// selector use ShowTextLines; the table editor and the file browser use the
// steps directly. Line numbers are 1-based; `lines` holds texts of equal
// length (that length is the line length).
#pragma once

#include <span>
#include <string>

namespace tonark {

// How the cursor row moves through a list.
enum class ListForm {
  kPager,     // the arrows move it and scroll the lines at the window's
              // edges; ROLL UP and ROLL DOWN (SHIFT with an arrow) page
  kSelector,  // it wraps from the window's last row to its first and back;
              // no paging
};

// How the cursor row is seen.
struct CursorRow {
  bool shown = true;  // false: no cursor row is seen, and every arrow scrolls
  int colour = 7;     // shown in reverse video of this colour
};
inline constexpr CursorRow kHiddenCursorRow{false, 0};

// count: number of lines. first: the line in the window's top row, in and
// out. colour: text colour. selection: the window row to start the cursor on
// (the HELP key code: the item remembered from the last HELP). Returns the
// window row of the cursor (1 = top) on RET, or the ESC or HELP key code.
int ShowTextLines(int count, ListForm form, std::span<const std::string> lines, int& first,
                  int colour, CursorRow cursor, int selection);

// All n lines to the printer; the output device is the screen again
// afterwards. Returns the ESC key code.
int PrintLines(int n, std::span<const std::string> lines);
void PageForward(int n, std::span<const std::string> lines, int& first, int& last, int width);
void PageBack(int n, std::span<const std::string> lines, int& first, int& last, int width);
// row: the screen row of the cursor, in and out.
void LineUp(int n, std::span<const std::string> lines, int& first, int& last, int width,
            int& row);
void LineDown(int n, std::span<const std::string> lines, int& first, int& last, int width,
              int& row);
// Lines first..last, `width` bytes of each, from (topRow, leftColumn) down.
void DrawLineRange(std::span<const std::string> lines, int first, int last, int width,
                   int topRow, int leftColumn);

}  // namespace tonark
