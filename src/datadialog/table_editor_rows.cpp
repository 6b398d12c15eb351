// The table's lines and rows: building the lines from the points, checking
// a typed cell, inserting and deleting rows, the row numbers, and the sort
// by exposure that follows every change.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "datadialog/table_editor.h"
#include "format/edit_descriptor.h"
#include "format/number_text.h"
#include "format/sjis.h"
#include "platform/machine.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

// A limit message in ShowCellError sounds this long; a text that is no number gets no beep here.
constexpr int kMessageBeep_ms = 1500;
// ValidateCell accepts exposures above 0 and up to this value.
constexpr double kLargestExposure = 1000000000.0;
// A log exposure is accepted while its absolute value is at most 9.
constexpr double kLargestLogExposure = 9.0;
// Densities from 0 to 6 inclusive pass; a negative density gets its own message.
constexpr double kLargestDensity = 6.0;
constexpr int kRowNumberColumn = 7;
constexpr int kRowNumberBytes = 10;

// The byte ranges of the three cells in a 60-byte line, 1-based and inclusive, each with the
// descriptor that formats it; the exposure cell 17..26 is ten bytes, the width of (1PE10.3).
const std::array<TableCell, 3> kCells = {{
    {17, 26, "(1PE10.3)"},
    {32, 38, "(F7.3)"},
    {45, 50, "(F6.3)"},
}};

void WriteCell(std::string& line, int columnIndex, double value) {
  const TableCell& cell = CellOfColumn(columnIndex);
  // The value is formatted over the cell's bytes in place, leaving the rest of the line as it was.
  FormatNumberInto(value, std::span<char>(line), cell.first, cell.last, cell.descriptor);
}

void ShowCellError(const std::string& message) {
  PutText(kMessageRow, 1, message, kRed, 0);
  Beep(kMessageBeep_ms);
}

// Turns a 1-based row into an array index: row 1 is element 0 and row kTableRows the last element.
std::size_t Slot(int line) { return static_cast<std::size_t>(line - 1); }

}  // namespace

const TableCell& CellOfColumn(int columnIndex) {
  // An index outside 1..3 is clamped, so 0 gives the exposure cell and 5 the density cell.
  return kCells[static_cast<std::size_t>(std::clamp(columnIndex, 1, 3) - 1)];
}

void BuildTableLines(PointColumn exposures, PointColumn densities, int pointCount,
                     TableLines& lines) {
  for (int line = 1; line <= kTableRows; ++line) {
    std::string& text = lines[Slot(line)];
    // Each line is rebuilt from blanks, so no text from an earlier build survives in it.
    text.assign(kTableLineBytes, ' ');
    const double exposure = exposures[Slot(line)];
    if (line <= pointCount) {
      WriteCell(text, kExposureColumn, exposure);
      WriteCell(text, kLogExposureColumn, std::log10(exposure));
      WriteCell(text, kDensityColumn, densities[Slot(line)]);
      continue;
    }
    if (exposure != 0.0) {
      WriteCell(text, kExposureColumn, exposure);
      WriteCell(text, kLogExposureColumn, std::log10(exposure));
    }
    // The density is zeroed in the caller's array too, not only left off the line.
    densities[Slot(line)] = 0.0;
  }
}

CellCheck ValidateCell(std::string_view text, int columnIndex) {
  ClearArea(kMessageArea);
  CellCheck check;
  check.value = TextToNumber(text);
  // An unreadable text is reported first and is never range-checked.
  if (check.value == kFailureMarker) {
    // The caller's short beep goes with it; the words say why.
    PutText(kMessageRow, 1, TONARK_SJIS("数値として読めません."), kRed, 0);
    check.error = 1;
    return check;
  }
  const double v = check.value;
  const std::string* message = nullptr;
  // Any column other than exposure or log exposure is checked as a density.
  if (columnIndex == kExposureColumn) {
    if (v > kLargestExposure) {
      message = &TONARK_SJIS("数値が大きすぎます.");
    } else if (v <= 0.0) {
      message = &TONARK_SJIS("定義不可能な露光量です.");
    }
  } else if (columnIndex == kLogExposureColumn) {
    if (std::fabs(v) > kLargestLogExposure) message = &TONARK_SJIS("数値が大きすぎます.");
  } else if (v > kLargestDensity) {
    message = &TONARK_SJIS("数値が大きすぎます.");
  } else if (v < 0.0) {
    message = &TONARK_SJIS("負の写真濃度は存在しません.");
  }
  if (message != nullptr) {
    ShowCellError(*message);
    check.error = 1;
  }
  return check;
}

bool InsertRow(PointColumn exposures, PointColumn densities, int& pointCount, TableLines& lines,
               int line, bool& tableFull) {
  if (tableFull || line < 1 || line > kTableRows) return false;
  TextControl(kInsertRow);
  // Copies run from the bottom up, so each row is read before it is overwritten; the old last row
  // is dropped.
  for (int j = kTableRows; j > line; --j) {
    lines[Slot(j)] = lines[Slot(j - 1)];
    exposures[Slot(j)] = exposures[Slot(j - 1)];
    densities[Slot(j)] = densities[Slot(j - 1)];
  }
  lines[Slot(line)].assign(kTableLineBytes, ' ');
  exposures[Slot(line)] = 0.0;
  densities[Slot(line)] = 0.0;
  // Example: with 5 points, inserting at row 3 moves points 3..5 to rows 4..6 and the count
  // becomes 6.
  if (pointCount == kTableRows) {
    // A row opened on the entry row itself only replaces that empty row;
    // anywhere above it a measured point has moved into the last row.
    if (line < kTableRows) tableFull = true;
  } else if (line < pointCount) {
    ++pointCount;
  }
  return true;
}

void DeleteRow(PointColumn exposures, PointColumn densities, int& pointCount, TableLines& lines,
               int line, int lastVisible, bool& tableFull) {
  if (line < 1 || line > kTableRows) return;
  TextControl(kDeleteRow);
  // Rows below `line` move up by one; the freed last row becomes blank with zero exposure and
  // density.
  for (int j = line; j < kTableRows; ++j) {
    lines[Slot(j)] = lines[Slot(j + 1)];
    exposures[Slot(j)] = exposures[Slot(j + 1)];
    densities[Slot(j)] = densities[Slot(j + 1)];
  }
  lines[Slot(kTableRows)].assign(kTableLineBytes, ' ');
  exposures[Slot(kTableRows)] = 0.0;
  densities[Slot(kTableRows)] = 0.0;
  const TextWindow window = GetTextWindow();
  // The window's bottom row is refilled from line `lastVisible` only when that index lies within
  // the table.
  if (lastVisible >= 1 && lastVisible <= kTableRows) {
    PutText(window.bottom, window.left, lines[Slot(lastVisible)], kWhite, 0);
  }
  // A full table only loses its full flag; otherwise the count drops only for a row before the
  // last counted point.
  if (tableFull) {
    tableFull = false;
  } else if (line < pointCount) {
    --pointCount;
  }
}

void DrawRowNumbers(int lineLimit, int firstVisible, int /*lastVisible*/, int top, int bottom) {
  for (int row = top; row <= bottom; ++row) {
    // Example: with firstVisible 3 and top 5, screen row 7 shows number 5.
    const int number = firstVisible + row - top;
    std::string text(kRowNumberBytes, ' ');
    // The number fills the first five of the ten bytes; the blanks after it clear whatever stood
    // there before.
    if (number <= lineLimit) text.replace(0, 5, WriteInteger(number, 5));
    PutText(row, kRowNumberColumn, text, kWhite, 0);
  }
}

void SortPointsByExposure(int count, PointColumn exposures, PointColumn densities) {
  // The count is clamped, so a negative count sorts nothing and a large one stays within the
  // arrays.
  count = std::clamp(count, 0, kMaxPairs);
  // Pushed ranges are disjoint and at least two points long, so 50 entries
  // are more than the stack ever holds.
  std::array<std::pair<int, int>, kMaxPairs> stack{};
  int depth = 0;
  if (count > 1) stack[static_cast<std::size_t>(depth++)] = {1, count};
  // Reads and writes the exposure of a 1-based point, so swaps through it change the caller's
  // array.
  auto x = [&](int i) -> double& { return exposures[Slot(i)]; };
  while (depth > 0) {
    auto [left, right] = stack[static_cast<std::size_t>(--depth)];
    while (left < right) {
      int i = left;
      int j = right;
      // The pivot is a copy of the middle value, so the swaps below cannot change it.
      const double pivot = x((left + right) / 2);
      do {
        while (x(i) < pivot) ++i;
        while (x(j) > pivot) --j;
        // Elements equal to the pivot are swapped too, and each density moves with its exposure.
        if (i <= j) {
          std::swap(x(i), x(j));
          std::swap(densities[Slot(i)], densities[Slot(j)]);
          ++i;
          --j;
        }
      } while (i <= j);
      // The right part waits on the stack while the loop goes on with the left part, left..j.
      if (i < right) stack[static_cast<std::size_t>(depth++)] = {i, right};
      right = j;
    }
  }
}

}  // namespace tonark
