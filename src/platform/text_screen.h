// The text screen: 80 columns of 20 or 25 rows in front of the graphics, a
// text window for typewriter output, and attribute changes on rectangles.
// Rows and columns are 1-based. Texts are fixed-length Shift-JIS byte strings
// and are written in their whole declared length.
#pragma once

#include <array>
#include <string_view>

#include "platform/machine.h"

namespace tonark {

// Sets up the screen: rows = 20 selects 20 text rows, any other value 25.
// Only the first call does anything (graphics, crosshair, window, cursor).
void InitScreen(int rows);
// Back to 25 rows and the start-up palette; the screen counts as not set up.
void CloseScreen();
int GetTextRows();

struct TextWindow {
  int top = 1;
  int bottom = 25;
  int left = 1;
  int right = 80;
  friend bool operator==(const TextWindow&, const TextWindow&) = default;
};

// Sets the text window (values are kept on the screen, each pair sorted) and
// puts the cursor at its top-left.
void SetTextWindow(int top, int bottom, int left, int right);
TextWindow GetTextWindow();
void SetCursor(int row, int col);
// flag 0 hides the text cursor, any other value shows it.
void ShowCursor(int flag);

// Writes the whole text from (row, col) in colour and attribute code `attr`.
// Never scrolls: past column 80 it goes on at column 1 of the same row. The
// cursor is left after the text.
void PutText(int row, int col, std::string_view text, int colour, int attr);
// One cell with a single-byte code, no flags.
void PutCell(int row, int col, int code, int colour);

struct TextColour {
  int colour = 7;
  int attr = 0;
  friend bool operator==(const TextColour&, const TextColour&) = default;
};
// The attribute of PrintText; a negative colour or attr keeps that part.
void SetTextColour(int colour, int attr);
TextColour GetTextColour();

// Typewriter output at the cursor to the output device. lineEnd 2 starts a
// new line afterwards, 1 returns to column 1 of the row, 0 leaves the cursor
// after the text (a cursor left on column 80 starts a new line).
void PrintText(std::string_view text, int lineEnd);
// 1 screen, 2 printer.
// Where PrintText sends its text.
inline constexpr int kOutputScreen = 1;
inline constexpr int kOutputPrinter = 2;
void SetOutputDevice(int dev);
int GetOutputDevice();

// Cursor and window control codes 0..11:
enum TextControlCode : int {
  kClearToRight = 0,
  kTab = 1,
  kNewLine = 2,
  kHome = 3,
  kClearWindow = 4,
  kToLeftEdge = 5,
  kDeleteRow = 6,
  kCursorRight = 7,
  kCursorLeft = 8,
  kCursorUp = 9,
  kCursorDown = 10,
  kInsertRow = 11,
};
void TextControl(int code);

// New attribute for every cell of rows row1..row2 x columns col1..col2,
// characters kept: the colour, visible unless hidden = 1, plus blink,
// reverse and underline where their argument is not 0.
void SetAttributeArea(int row1, int row2, int col1, int col2, int underline, int reverse,
                      int blink, int hidden, int colour);

// dir 1 moves the window's rows up one, 2 down one; the cursor stays.
void ScrollWindow(int dir);

// One row's cells with the cursor, kept while a passing message or a
// question stands on the row, and put back afterwards.
struct SavedTextRow {
  int row = 0;
  std::array<TextCell, kTextColumns> cells{};
  int cursorRow = 1;
  int cursorColumn = 1;
};
SavedTextRow SaveTextRow(int row);
void RestoreTextRow(const SavedTextRow& saved);

}  // namespace tonark
