// SaveTextArea and RestoreTextArea.
#include "platform/text_area.h"

#include <algorithm>

#include "platform/machine_internal.h"

namespace tonark {

TextAreaBuffer SaveTextArea(int row1, int row2, int col1, int col2) {
  using machine::Low16;
  // Low16 and sorting let the corners come in any order, and each is then held to the screen. For
  // example, SaveTextArea(30, 5, 90, 70) with 25 rows saves rows 5..25 by columns 70..80, and the
  // buffer starts with 11 and 21.
  int top = std::clamp(std::min(Low16(row1), Low16(row2)), 1, kMaxTextRows);
  int bottom = std::clamp(std::max(Low16(row1), Low16(row2)), 1, kMaxTextRows);
  int left = std::clamp(std::min(Low16(col1), Low16(col2)), 1, kTextColumns);
  int right = std::clamp(std::max(Low16(col1), Low16(col2)), 1, kTextColumns);
  const int columns = right - left + 1;
  const int rows = bottom - top + 1;
  TextAreaBuffer buffer;
  buffer.reserve(static_cast<std::size_t>(2 + 2 * columns * rows));
  buffer.push_back(static_cast<std::uint16_t>(columns));
  buffer.push_back(static_cast<std::uint16_t>(rows));
  const TextPlane& plane = Machine().text.plane;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      const TextCell& cell = plane.At(r, c);
      buffer.push_back(static_cast<std::uint16_t>(cell.code | static_cast<int>(cell.half) << 8));
    }
    for (int c = left; c <= right; ++c) buffer.push_back(plane.At(r, c).attribute.Word());
  }
  return buffer;
}

bool RestoreTextArea(int row, int col, std::span<const std::uint16_t> buffer) {
  // The sizes are checked before any cell is written, so a short buffer leaves the screen
  // untouched. For example, 3 columns by 2 rows need 2 + 12 = 14 words.
  if (buffer.size() < 2) return false;
  const int columns = buffer[0];
  const int rows = buffer[1];
  const std::size_t needed = 2 + 2 * static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  if (buffer.size() < needed) return false;
  row = machine::Low16(row);
  col = machine::Low16(col);
  TextPlane& plane = Machine().text.plane;
  std::size_t at = 2;
  // at advances by a whole row's words even for rows skipped off the screen, so each later row
  // still reads its own words.
  for (int r = 0; r < rows; ++r, at += static_cast<std::size_t>(2 * columns)) {
    int screenRow = row + r;
    if (screenRow < 1 || screenRow > kMaxTextRows) continue;
    for (int c = 0; c < columns; ++c) {
      int screenCol = col + c;
      if (screenCol < 1 || screenCol > kTextColumns) continue;
      std::uint16_t word = buffer[at + static_cast<std::size_t>(c)];
      int half = word >> 8;
      TextCell& cell = plane.At(screenRow, screenCol);
      cell.code = static_cast<std::uint8_t>(word & 0xFF);
      // A high byte above 2 is no valid half and is taken as a single cell.
      cell.half = half <= 2 ? static_cast<CellHalf>(half) : CellHalf::kSingle;
      cell.attribute = TextAttribute::FromWord(buffer[at + static_cast<std::size_t>(columns + c)]);
    }
    // Restored halves can meet halves already on the screen at the rectangle's edges, so the row's
    // pairs are checked again. RepairPairs takes a 0-based row, while the plane here is read
    // 1-based.
    machine::RepairPairs(screenRow - 1);
  }
  machine::MarkChanged();
  return true;
}

}  // namespace tonark
