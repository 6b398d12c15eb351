// Writing on the text screen: PutText, PrintText, the text window, cursor
// control and attribute rectangles.
#include "platform/text_screen.h"

#include <algorithm>

#include "format/text.h"
#include "platform/graphics.h"
#include "platform/machine_internal.h"

namespace tonark {
namespace {

using machine::Low16;

TextState& Text() { return Machine().text; }

int LastColumn() { return kTextColumns - 1; }

// What PrintText does when the cursor passes column 80 or a line ends: column
// 1 of the next row (of the screen, not of the window); below the window's
// bottom row the window scrolls up instead.
void NewLine() {
  TextState& t = Text();
  t.cursorColumn = 0;
  // On the window's bottom row, or below it after SetCursor, the cursor is set to the bottom row
  // and the window's rows scroll up by one.
  if (t.cursorRow >= t.windowBottom) {
    t.cursorRow = t.windowBottom;
    machine::ScrollUp(t.windowTop, t.windowBottom, t.windowLeft, t.windowRight);
  } else {
    ++t.cursorRow;
  }
  machine::MarkChanged();
}

enum class Wrap { kSameRow, kNextRow };

// PutText uses kSameRow, which goes back to column 1 of the same row and never scrolls; PrintText
// uses kNextRow.
void WrapLine(Wrap wrap) {
  if (wrap == Wrap::kNextRow) {
    NewLine();
  } else {
    Text().cursorColumn = 0;
  }
}

// Writes the bytes at the cursor; a double-byte character is never split
// across the wrap. A lead byte that ends the text is shown as a blank.
void WriteAtCursor(std::string_view bytes, const TextAttribute& attribute, Wrap wrap) {
  TextState& t = Text();
  for (std::size_t i = 0; i < bytes.size();) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (IsLeadByte(byte) && i + 1 < bytes.size()) {
      // A pair that would begin in column 80 wraps first, so both bytes land together on the next
      // line.
      if (t.cursorColumn == LastColumn()) WrapLine(wrap);
      machine::PutPairCells(t.cursorRow, t.cursorColumn, byte,
                            static_cast<unsigned char>(bytes[i + 1]), attribute);
      t.cursorColumn += 2;
      i += 2;
    } else {
      machine::PutSingleCell(t.cursorRow, t.cursorColumn, IsLeadByte(byte) ? ' ' : byte,
                             attribute);
      t.cursorColumn += 1;
      i += 1;
    }
    // Wrapping goes by column 80 of the screen, not by the window's right edge. For example, a
    // pair written at columns 79 and 80 leaves the column index at 80, which wraps at once.
    if (t.cursorColumn > LastColumn()) WrapLine(wrap);
  }
}

bool ValidCell(int row, int col) {
  return row >= 1 && row <= kMaxTextRows && col >= 1 && col <= kTextColumns;
}

// The cursor never rests on the right half of a double-byte character.
bool OnRightHalf(int row, int column) {
  return Text().plane.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].half ==
         CellHalf::kRightHalf;
}

}  // namespace

namespace machine {

void CursorRight() {
  TextState& t = Text();
  if (t.cursorColumn >= t.windowRight) return;
  ++t.cursorColumn;
  if (OnRightHalf(t.cursorRow, t.cursorColumn)) {
    // If the step lands on a right half, the cursor goes one column further past the pair. If that
    // pair ends on the window's right edge, it goes back onto the pair's left half instead.
    t.cursorColumn += t.cursorColumn < t.windowRight ? 1 : -1;
  }
}

void CursorLeft() {
  TextState& t = Text();
  if (t.cursorColumn <= t.windowLeft) return;
  --t.cursorColumn;
  // Landing on a right half moves one more column, onto that pair's left half.
  if (OnRightHalf(t.cursorRow, t.cursorColumn)) --t.cursorColumn;
}

}  // namespace machine

// Clearing setUp lets the next InitScreen set the screen up again. The cells and the text window
// stay as they are.
void CloseScreen() {
  TextState& t = Text();
  t.plane.rows = kMaxTextRows;
  for (int i = 0; i < kPaletteSize; ++i) Machine().graphics.palette[i] = StartupPalette(i);
  t.setUp = false;
  machine::MarkChanged();
}

int GetTextRows() { return Text().plane.rows; }

void SetTextWindow(int top, int bottom, int left, int right) {
  TextState& t = Text();
  // Each value is held to the screen before the pairs are sorted. For example, (18, 2, 1, 60)
  // gives rows 2..18, stored 0-based as 1..17.
  top = std::clamp(Low16(top), 1, kMaxTextRows);
  bottom = std::clamp(Low16(bottom), 1, kMaxTextRows);
  left = std::clamp(Low16(left), 1, kTextColumns);
  right = std::clamp(Low16(right), 1, kTextColumns);
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  t.windowTop = top - 1;
  t.windowBottom = bottom - 1;
  t.windowLeft = left - 1;
  t.windowRight = right - 1;
  t.cursorRow = t.windowTop;
  t.cursorColumn = t.windowLeft;
  machine::MarkChanged();
}

TextWindow GetTextWindow() {
  const TextState& t = Text();
  return {t.windowTop + 1, t.windowBottom + 1, t.windowLeft + 1, t.windowRight + 1};
}

void SetCursor(int row, int col) {
  TextState& t = Text();
  // Only the screen bounds hold the cursor here; it may be put outside the text window.
  t.cursorRow = std::clamp(Low16(row), 1, kMaxTextRows) - 1;
  t.cursorColumn = std::clamp(Low16(col), 1, kTextColumns) - 1;
  machine::MarkChanged();
}

void ShowCursor(int flag) {
  Text().cursorVisible = Low16(flag) != 0;
  machine::MarkChanged();
}

void PutText(int row, int col, std::string_view text, int colour, int attr) {
  row = Low16(row);
  col = Low16(col);
  if (!ValidCell(row, col)) return;
  TextState& t = Text();
  t.cursorRow = row - 1;
  t.cursorColumn = col - 1;
  // PutText writes with the attribute it is given, not the current one used by PrintText. A start
  // off the screen writes nothing.
  WriteAtCursor(text, TextAttribute::FromCode(colour, attr), Wrap::kSameRow);
}

void PutCell(int row, int col, int code, int colour) {
  row = Low16(row);
  col = Low16(col);
  if (!ValidCell(row, col)) return;
  // The cursor does not move, and only the low 8 bits of code are used.
  machine::PutSingleCell(row - 1, col - 1, static_cast<std::uint8_t>(code & 0xFF),
                         TextAttribute::FromCode(colour, 0));
}

void SetTextColour(int colour, int attr) {
  TextAttribute& current = Text().current;
  colour = Low16(colour);
  attr = Low16(attr);
  // Only the low three bits of colour are kept. The attr code sets blink, reverse and underline,
  // while hidden stays as it was.
  if (colour >= 0) current.colour = static_cast<std::uint8_t>(colour & 7);
  if (attr >= 0) {
    TextAttribute flags = TextAttribute::FromCode(current.colour, attr);
    current.blink = flags.blink;
    current.reverse = flags.reverse;
    current.underline = flags.underline;
  }
}

TextColour GetTextColour() {
  const TextAttribute& current = Text().current;
  return {current.colour, current.Code()};
}

void PrintText(std::string_view text, int lineEnd) {
  lineEnd = Low16(lineEnd);
  TextState& t = Text();
  // Printer output goes only to the printerText hook, if one is set; the screen and the cursor
  // stay untouched.
  if (t.outputDevice == kOutputPrinter) {
    if (Machine().hooks.printerText) Machine().hooks.printerText(text, lineEnd);
    return;
  }
  WriteAtCursor(text, t.current, Wrap::kNextRow);
  if (lineEnd == 2) {
    NewLine();
  } else if (lineEnd == 1) {
    t.cursorColumn = 0;
  } else if (t.cursorColumn == LastColumn()) {
    NewLine();
  }
  machine::MarkChanged();
}

void SetOutputDevice(int dev) {
  // Every value other than 2 selects the screen.
  Text().outputDevice = Low16(dev) == kOutputPrinter ? kOutputPrinter : kOutputScreen;
}

int GetOutputDevice() { return Text().outputDevice; }

void TextControl(int code) {
  TextState& t = Text();
  switch (Low16(code)) {
    case kClearToRight:
      machine::ClearCells(t.cursorRow, t.cursorColumn, t.windowRight);
      break;
    case kTab:
      // The cursor moves eight columns, held at the window's right edge; there are no tab stops.
      t.cursorColumn = std::min(t.cursorColumn + 8, t.windowRight);
      break;
    case kNewLine:
      NewLine();
      break;
    case kHome:
      t.cursorRow = t.windowTop;
      t.cursorColumn = t.windowLeft;
      break;
    case kClearWindow:
      for (int r = t.windowTop; r <= t.windowBottom; ++r) {
        machine::ClearCells(r, t.windowLeft, t.windowRight);
      }
      t.cursorRow = t.windowTop;
      t.cursorColumn = t.windowLeft;
      break;
    case kToLeftEdge:
      t.cursorColumn = t.windowLeft;
      break;
    case kDeleteRow:
      // The rows from the cursor's row to the window's bottom scroll up, and the rows above stay.
      // A cursor outside the window does nothing.
      if (t.cursorRow >= t.windowTop && t.cursorRow <= t.windowBottom) {
        machine::ScrollUp(t.cursorRow, t.windowBottom, t.windowLeft, t.windowRight);
      }
      break;
    case kCursorRight:
      machine::CursorRight();
      break;
    case kCursorLeft:
      machine::CursorLeft();
      break;
    case kCursorUp:
      // At the window's top, the rows scroll down instead and the cursor stays put.
      if (t.cursorRow <= t.windowTop) {
        machine::ScrollDown(t.windowTop, t.windowBottom, t.windowLeft, t.windowRight);
      } else {
        --t.cursorRow;
      }
      break;
    case kCursorDown:
      if (t.cursorRow >= t.windowBottom) {
        machine::ScrollUp(t.windowTop, t.windowBottom, t.windowLeft, t.windowRight);
      } else {
        ++t.cursorRow;
      }
      break;
    case kInsertRow:
      t.cursorColumn = t.windowLeft;
      // A blank row opens at the cursor because the rows below it scroll down; the window's last
      // row is lost.
      if (t.cursorRow >= t.windowTop && t.cursorRow <= t.windowBottom) {
        machine::ScrollDown(t.cursorRow, t.windowBottom, t.windowLeft, t.windowRight);
      }
      break;
    default:
      // Codes outside 0..11 return without marking the screen changed.
      return;
  }
  machine::MarkChanged();
}

void SetAttributeArea(int row1, int row2, int col1, int col2, int underline, int reverse,
                      int blink, int hidden, int colour) {
  // The sorted bounds are held to 1..rows+1 and 0..rows, so a rectangle wholly off the screen
  // stays empty. For example, with 25 rows, rows 30..40 give top 26 and bottom 25, and no cell
  // changes.
  int top = std::clamp(std::min(Low16(row1), Low16(row2)), 1, kMaxTextRows + 1);
  int bottom = std::clamp(std::max(Low16(row1), Low16(row2)), 0, kMaxTextRows);
  int left = std::clamp(std::min(Low16(col1), Low16(col2)), 1, kTextColumns + 1);
  int right = std::clamp(std::max(Low16(col1), Low16(col2)), 0, kTextColumns);
  TextAttribute attribute;
  // colour is masked to three bits without Low16. Characters and pairs are left as they are.
  attribute.colour = static_cast<std::uint8_t>(colour & 7);
  attribute.hidden = Low16(hidden) != 0;
  attribute.blink = Low16(blink) != 0;
  attribute.reverse = Low16(reverse) != 0;
  attribute.underline = Low16(underline) != 0;
  TextPlane& plane = Text().plane;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) plane.At(r, c).attribute = attribute;
  }
  machine::MarkChanged();
}

void ScrollWindow(int dir) {
  const TextState& t = Text();
  // Values other than 1 and 2 do nothing.
  dir = Low16(dir);
  if (dir == 1) machine::ScrollUp(t.windowTop, t.windowBottom, t.windowLeft, t.windowRight);
  if (dir == 2) machine::ScrollDown(t.windowTop, t.windowBottom, t.windowLeft, t.windowRight);
}

SavedTextRow SaveTextRow(int row) {
  SavedTextRow saved;
  // The row is held to the screen, and the cursor is kept 1-based, as RestoreTextRow reads it.
  saved.row = std::clamp(Low16(row), 1, kMaxTextRows);
  const TextState& t = Text();
  saved.cells = t.plane.cells[static_cast<std::size_t>(saved.row - 1)];
  saved.cursorRow = t.cursorRow + 1;
  saved.cursorColumn = t.cursorColumn + 1;
  return saved;
}

void RestoreTextRow(const SavedTextRow& saved) {
  // The whole row is copied back, so its pairs come back whole with it. A row outside the screen
  // restores nothing.
  if (saved.row < 1 || saved.row > kMaxTextRows) return;
  TextState& t = Text();
  t.plane.cells[static_cast<std::size_t>(saved.row - 1)] = saved.cells;
  t.cursorRow = saved.cursorRow - 1;
  t.cursorColumn = saved.cursorColumn - 1;
  machine::MarkChanged();
}

}  // namespace tonark
