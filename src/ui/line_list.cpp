// The six steps of the line list.
#include <algorithm>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "ui/line_list.h"

namespace tonark {
namespace {

// The first `width` bytes of line j (1-based); a line that does not exist
// reads as nothing.
std::string_view LineText(std::span<const std::string> lines, int j, int width) {
  // A line number outside 1..size reads as an empty view, so a window taller than the list draws
  // blank rows below its end.
  if (j < 1 || j > static_cast<int>(lines.size())) return {};
  const std::string& line = lines[static_cast<std::size_t>(j - 1)];
  // A negative width is taken as 0, and substr stops at the end of a shorter line.
  return std::string_view(line).substr(0, static_cast<std::size_t>(std::max(width, 0)));
}

// The rows of the current text window; for example, top 3 and bottom 22 give 20.
int WindowHeight() {
  TextWindow w = GetTextWindow();
  return w.bottom - w.top + 1;
}

}  // namespace

// Stops at whichever is smaller, n or lines.size(). Each line ends with a line feed, the 2 passed
// to PrintText.
int PrintLines(int n, std::span<const std::string> lines) {
  for (int i = 1; i <= n && i <= static_cast<int>(lines.size()); ++i) {
    PrintText(lines[static_cast<std::size_t>(i - 1)], 2);
  }
  SetOutputDevice(kOutputScreen);
  return kKeyEsc;
}

void DrawLineRange(std::span<const std::string> lines, int first, int last, int width,
                   int topRow, int leftColumn) {
  for (int j = first; j <= last; ++j) {
    SetCursor(topRow + j - first, leftColumn);
    // The bottom line ends without a line feed, so the window does not
    // scroll under it.
    PrintText(LineText(lines, j, width), j < last ? 2 : 1);
  }
}

void PageForward(int n, std::span<const std::string> lines, int& first, int& last, int width) {
  // h is capped at n, so a list shorter than the window pages within its own n lines.
  int h = std::min(WindowHeight(), n);
  if (last >= n) return;
  // Keeps half a window of overlap. With h=20, last=20 and n=25: first becomes 10 and last 29,
  // which is then pulled back to last=25 and first=6.
  first = last - h / 2;
  last = first + h - 1;
  if (last > n) {
    last = n;
    first = n - h + 1;
  }
  TextWindow w = GetTextWindow();
  DrawLineRange(lines, first, last, width, w.top, w.left);
}

void PageBack(int n, std::span<const std::string> lines, int& first, int& last, int width) {
  int h = std::min(WindowHeight(), n);
  if (first <= 1) return;
  last = first + h / 2;
  first = last - h + 1;
  if (first < 1) {
    first = 1;
    last = h;
  }
  TextWindow w = GetTextWindow();
  DrawLineRange(lines, first, last, width, w.top, w.left);
}

void LineUp(int /*n*/, std::span<const std::string> lines, int& first, int& last, int width,
            int& row) {
  TextWindow w = GetTextWindow();
  // The cursor first moves inside the window; the lines scroll only once it is on the top row.
  if (row > w.top) {
    --row;
    return;
  }
  if (first <= 1) return;
  --first;
  --last;
  ScrollWindow(2);
  SetCursor(w.top, w.left);
  PrintText(LineText(lines, first, width), 1);
}

void LineDown(int n, std::span<const std::string> lines, int& first, int& last, int width,
              int& row) {
  TextWindow w = GetTextWindow();
  int current = row - w.top + first;
  if (current >= n) return;
  if (row < w.bottom) {
    ++row;
    return;
  }
  ++first;
  ++last;
  ScrollWindow(1);
  SetCursor(w.bottom, w.left);
  PrintText(LineText(lines, last, width), 1);
}

}  // namespace tonark
